// The authored board panels against a scripted score server: rows, places,
// the loading state and the avatars.
#include "online/board_loader.h"

#include <fstream>
#include <sstream>

#include "online/online_types.h"
#include "platform/engine/text_display.h"
#include "platform/render/avatar_picture.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_types.h"
#include "tests/online/online_run_fixture.h"

namespace md::test {
namespace {

constexpr const char* kCountry = "/GetScoreCountryMD.php";

// Encodes a blank picture of the given size. The bytes travel in a std::string, which keeps zero
// bytes because it is built from a range and not from a C string.
std::string Png(int w, int h) {
  Image image;
  image.Resize(w, h, 4);
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodePng(image, &bytes, &error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

// Holds a board panel built from the authored country template. The UI and online types are
// registered before the template is instantiated, since its components are made from them. The
// base fixture's destructor clears the placeholder sprite set here.
struct Board : OnlineRunFixture {
  Board() {
    RegisterUiTypes(engine.Types());
    RegisterOnlineTypes(engine.Types());
    std::ifstream in(std::string(MD_ASSET_DIR) + "/templates/ui/boards/country.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    EXPECT_TRUE(engine.Assets().AddTemplate("ui/boards/country", text.str(), &error)) << error;
    // An empty sprite is enough for a placeholder, because the tests compare its address and not
    // its picture.
    Modules::iconAvatarNull = std::make_shared<Sprite>();
    panel = engine.Instantiate(*engine.Assets().FindTemplate("ui/boards/country"));
    board = panel->GetComponent<LoadImageCountry>();
  }
  // Fetches and waits for the reply (and the avatars a little longer).
  void Fetch() {
    // The hit count is taken before the request goes out. Waiting for no pending requests alone
    // could end at once, before the request had started.
    const int before = server.Hits(kCountry);
    board->Fetch();
    Pump([&] { return server.Hits(kCountry) > before && client.Http().Pending() == 0; });
    Frames(30);
  }
  std::vector<GameObject*> Rows() {
    std::vector<GameObject*> rows;
    for (GameObject* row : panel->FindChild("Content")->Children())
      if (row->ActiveSelf()) rows.push_back(row);
    return rows;
  }
  static std::string Text(GameObject* row, const char* child) {
    return row->FindChild(child)->GetComponent<TextDisplay>()->GetText();
  }
  // The raw pointer is for comparing and reading while the row's picture still holds its sprite;
  // it owns nothing.
  static const Sprite* Avatar(GameObject* row) {
    return row->FindChild("Avatar")->GetComponent<UiPicture>()->GetSprite().get();
  }
  GameObject* panel = nullptr;
  LoadImageBoard* board = nullptr;
};

TEST_F(Board, RowsKeepTheirPlacesInTheReplyAndNullMeansLoading) {
  const struct {
    const char* reply;
    std::vector<std::string> places;
    bool loading;
  } cases[] = {
      {"Ann;Null;900\n\nBob;Null;500\n", {"1", "3"}, false},  // the blank line keeps its place
      {"Ann;Null;900\nshort;line\nBob;Null;500", {"1", "3"}, false},
      {"Ann;Null;900\n", {"1"}, false},
      {"null", {}, true},
      {"", {}, true},
  };
  for (const auto& c : cases) {
    // A fresh panel each time: a "null" keeps an earlier fill's rows.
    panel = engine.Instantiate(*engine.Assets().FindTemplate("ui/boards/country"));
    board = panel->GetComponent<LoadImageCountry>();
    server.Reply(kCountry, c.reply);
    Fetch();
    std::vector<std::string> places;
    for (GameObject* row : Rows()) places.push_back(Text(row, "Index"));
    EXPECT_EQ(places, c.places) << c.reply;
    EXPECT_EQ(board->Loading(), c.loading) << c.reply;
  }
}

// Rows count from 0 for the shading: row 1 takes the list colour while row 0 stays white. The
// three replies then run on one panel, so each fetch meets the rows that the one before it left.
TEST_F(Board, AFillShowsNamesAndValuesShadesOddRowsAndANullLaterKeepsThem) {
  server.Reply(kCountry, "Ann;Null;900\nBob;Null;500\nCid;Null;300\n");
  Fetch();
  std::vector<GameObject*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Text(rows[1], "Name"), "Bob");
  EXPECT_EQ(Text(rows[1], "Score"), "500");
  EXPECT_EQ(rows[1]->GetComponent<UiPicture>()->color.r, Modules::colorListLine.r);
  EXPECT_EQ(rows[0]->GetComponent<UiPicture>()->color.r, 1.0f);
  EXPECT_EQ(OnlineCounters::BoardRows(BoardKind::kCountry), 3);

  server.Reply(kCountry, "null");
  Fetch();
  EXPECT_EQ(Rows().size(), 3u) << "the old rows stay under the loading text";
  EXPECT_TRUE(board->Loading());

  server.Reply(kCountry, "Dee;Null;100\n");
  Fetch();
  Frames(2);  // the old copies go at the end of a frame
  // This counts the children directly and not through Rows(), which passes over inactive ones, so
  // an old row that was merely hidden would show up here.
  EXPECT_EQ(panel->FindChild("Content")->Children().size(), 1u);
  EXPECT_FALSE(board->Loading());
}

// One row for each outcome: a usable picture, an address that is not on the web, a picture too
// wide, no picture at all, and a file with too many bytes. Only the first gets a sprite of its
// own.
TEST_F(Board, AvatarsComeFromTheWebOnlyAndWithinTheirLimits) {
  server.File("/wide.png", Png(300, 200));
  server.File("/huge.png", Png(1500, 10));
  // The picture itself is a small 16x16 one; the zeros appended after it push the file over the
  // byte limit, so its dimensions cannot be the reason for the refusal.
  server.File("/heavy.png", Png(16, 16) + std::string(kMaxAvatarBytes, '\0'));
  server.Reply(kCountry, "Ann;" + server.Base() + "/wide.png;900\n" +
                             "Bob;file:///etc/hostname;800\n" + "Cid;" + server.Base() +
                             "/huge.png;700\n" + "Dee;Null;600\n" + "Eve;" + server.Base() +
                             "/heavy.png;500\n");
  Fetch();
  std::vector<GameObject*> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  ASSERT_TRUE(Avatar(rows[0]));
  EXPECT_EQ(Avatar(rows[0])->width, 128);
  EXPECT_EQ(Avatar(rows[0])->height, 128);
  // Rows count from the top of the picture, so a 128 high cut at the bottom of a 200 high one
  // starts at 200 - 128 = 72.
  EXPECT_EQ(Avatar(rows[0])->y, 72) << "the lower-left corner";
  EXPECT_EQ(board->Avatars()[0].get(), Avatar(rows[0]));
  for (int i : {1, 2, 3, 4})
    EXPECT_EQ(Avatar(rows[i]), Modules::iconAvatarNull.get())
        << "row " << i << " keeps the placeholder";
  EXPECT_EQ(server.Hits("/huge.png"), 1) << "fetched, then refused by its size";
}

}  // namespace
}  // namespace md::test
