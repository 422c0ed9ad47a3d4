/*
 * Checks what copying an object tree does to the references stored inside it. Link holds object
 * and component references plus a plain value, and its create hook notes what it could read
 * through its peer. The tests wire up a tree by hand or parse one from a JSON template, pass it to
 * Engine::Instantiate, and compare pointers and values in the copy with those in the source.
 * References into the copied tree must point at the copies, while those leading out of it stay as
 * they were.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace md::test {
namespace {

class Link : public Component {
  MD_COMPONENT(Link)
 public:
  ObjectRef target;
  ComponentRef<Link> peer;
  std::vector<ObjectRef> many;
  int value = 0;
  // What the peer's value was when this component's create hook ran.
  int peerValueAtCreate = -1;

  static void Describe(TypeBuilder<Link>& t) {
    t.Field("target", &Link::target)
        .Field("peer", &Link::peer)
        .Field("many", &Link::many)
        .Field("value", &Link::value);
  }
  // With no peer to read, peerValueAtCreate stays at -1, the same as when the hook has not run.
  void OnCreate() override {
    if (Link* p = peer.Get()) peerValueAtCreate = p->value;
  }
};

TEST(TemplateCopy, RemapsInnerReferencesAndKeepsOuterOnes) {
  Engine engine;
  GameObject* outside = engine.CreateObject("outside");
  GameObject* source = engine.CreateObject("root");
  GameObject* a = engine.CreateObject("a", source);
  GameObject* b = engine.CreateObject("b", a);
  auto* linkA = a->AddComponent<Link>();
  auto* linkB = b->AddComponent<Link>();
  linkA->target = b;
  linkA->peer = linkB;
  // The list covers three cases: a descendant, an object outside the tree, and the copied root
  // itself. In the copy they must read copyB, outside and copy, in that order. The two peers also
  // point at each other, so whichever link is copied first refers to one that has no copy yet.
  linkA->many = {b, outside, source};
  linkB->target = outside;
  linkB->peer = linkA;
  linkB->value = 7;

  GameObject* copy = engine.Instantiate(*source);
  GameObject* copyA = copy->FindChild("a");
  GameObject* copyB = copyA->FindChild("b");
  auto* copyLinkA = copyA->GetComponent<Link>();
  auto* copyLinkB = copyB->GetComponent<Link>();

  EXPECT_EQ(copyLinkA->target.Get(), copyB);
  EXPECT_EQ(copyLinkA->peer.Get(), copyLinkB);
  ASSERT_EQ(copyLinkA->many.size(), 3u);
  EXPECT_EQ(copyLinkA->many[0].Get(), copyB);
  EXPECT_EQ(copyLinkA->many[1].Get(), outside);
  EXPECT_EQ(copyLinkA->many[2].Get(), copy);
  EXPECT_EQ(copyLinkB->target.Get(), outside);
  EXPECT_EQ(copyLinkB->peer.Get(), copyLinkA);
  EXPECT_EQ(copyLinkB->value, 7);
  // The source is untouched.
  EXPECT_EQ(linkA->target.Get(), b);
  EXPECT_EQ(linkB->peer.Get(), linkA);
}

TEST(TemplateCopy, CreateHooksRunOnceTheWholeTreeExists) {
  Engine engine;
  std::string error;
  ASSERT_TRUE(engine.Types().Find("Link") == nullptr);
  // The template text names its component type as a string, so Link has to be registered before
  // AddTemplate parses it.
  engine.Types().Register<Link>();
  // The parent's create hook reads its child's value: it must already be copied.
  ASSERT_TRUE(engine.Assets().AddTemplate("pair", R"({
      "components": [{"type": "Link", "peer": "child"}],
      "children": [{"name": "child", "components": [{"type": "Link", "value": 42}]}]})",
                                          &error))
      << error;
  GameObject* tmpl = engine.Assets().FindTemplate("pair");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->IsTemplate());
  EXPECT_FALSE(tmpl->ActiveInHierarchy());
  EXPECT_EQ(tmpl->GetComponent<Link>()->peerValueAtCreate, -1) << "templates never run hooks";

  GameObject* copy = engine.Instantiate(*tmpl, Vec3{1, 2, 3}, Quat::Identity());
  // The root's hook follows peer to the copied child and reads 42. Had it run before the child's
  // fields were copied, it would have seen the default 0, or -1 with the peer still unset.
  EXPECT_EQ(copy->GetComponent<Link>()->peerValueAtCreate, 42);
  EXPECT_EQ(copy->GetComponent<Link>()->peer.Get(), copy->FindChild("child")->GetComponent<Link>());
  EXPECT_EQ(copy->GetTransform().Position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy->Name(), "pair");
}

TEST(TemplateCopy, KeepsActivityAndPlacementOfEveryObject) {
  Engine engine;
  std::vector<std::string> log;
  GameObject* source = engine.CreateObject("root");
  GameObject* off = engine.CreateObject("off", source);
  // Switching the object off before the recorder is attached keeps the source from logging, so the
  // log is still empty when the copy is made.
  off->SetActive(false);
  off->GetTransform().SetLocalEulerAngles({0, 90, 0});
  off->SetLayer(3);
  off->SetTag("Coin");
  AddRecorder(off, log, "off");
  GameObject* parent = engine.CreateObject("parent");
  GameObject* copy = engine.Instantiate(*source, parent);
  GameObject* copyOff = copy->FindChild("off");
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_FALSE(copyOff->ActiveSelf());
  EXPECT_EQ(copyOff->GetTransform().LocalEulerAngles(), (Vec3{0, 90, 0}));
  EXPECT_EQ(copyOff->Layer(), 3);
  EXPECT_EQ(copyOff->Tag(), "Coin");
  EXPECT_TRUE(log.empty()) << "an inactive copy runs no hooks";
}

}  // namespace
}  // namespace md::test
