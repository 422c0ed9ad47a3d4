#include <gtest/gtest.h>

#include "tests/world/track_fixture.h"

namespace md::test {
namespace {

struct TrackLaying : TrackFixture {
  // Runs frames in play until `count` more segments have been laid, and
  // returns the codes laid, in order.
  std::vector<std::string> LayMore(int count) {
    std::vector<std::string> laid;
    Modules::statusGame = StatusGame::play;
    for (int frame = 0; frame < 100000 && static_cast<int>(laid.size()) < count; ++frame) {
      int before = track->segmentsLaid;
      Frames(1);
      EXPECT_LE(track->segmentsLaid - before, 1) << "more than one segment recycled in a frame";
      if (track->segmentsLaid > before) laid.push_back(LaidCodes().back());
      ExpectContiguous();
      ExpectDistinctCopies();
    }
    return laid;
  }
};

TEST_F(TrackLaying, StartsWithFourContiguousSegmentsFromTheSavedPoint) {
  for (const char* code : {"A", "B", "C", "D", "E"}) AddTemplate({code, 8});
  BuildPool({{"A", "B", "C", "D", "E"}});
  Modules::indexRunTerrain = 3;
  Modules::pointRunTerrain = -2.5f;
  AddTrack({0, 0});
  track->ResetTerrain();
  EXPECT_EQ(LaidCodes(), (std::vector<std::string>{"D", "E", "A", "B"})) << "the list wraps";
  EXPECT_FLOAT_EQ(track->listShowTerrain[0].Get()->GetTransform().Position().z, -2.5f);
  ExpectContiguous();
  EXPECT_EQ(track->segmentsLaid, 4);
}

TEST_F(TrackLaying, RecyclesAtMostOneSegmentAFrameAndKeepsTheRoadWhole) {
  AddTemplate({"S", 10});
  AddTemplate({"L", 25});
  BuildPool({{"S", "L", "S", "S", "L", "S"}});
  // 40 units a frame: several segments are due at once, one goes per frame.
  AddTrack({0, 0}, {}, 2400);
  track->ResetTerrain();
  std::vector<std::string> laid = LayMore(30);
  EXPECT_EQ(laid.size(), 30u);
  std::vector<std::string> expected;
  for (int i = 0; i < 30; ++i)
    expected.push_back(std::vector<std::string>{"S", "L", "S", "S", "L", "S"}[(i + 4) % 6]);
  EXPECT_EQ(laid, expected) << "the code list is laid in order and wraps to its start";
}

TEST_F(TrackLaying, TheSameCodeTwiceInARowLaysTwoCopies) {
  AddTemplate({"A"});
  AddTemplate({"B"});
  BuildPool({{"A", "A", "A", "B", "B"}});
  AddTrack({0, 0}, {}, 600);
  track->ResetTerrain();
  EXPECT_EQ(LayMore(12).size(), 12u);  // distinct copies are checked every frame
}

TEST_F(TrackLaying, TheTutorialRepeatsTheFirstFourCodes) {
  for (const char* code : {"L", "R", "U", "D", "X", "Y"}) AddTemplate({code});
  BuildPool({{"L", "R", "U", "D", "X", "Y"}});
  Modules::gameGuide = "YES";
  AddTrack({0, 0}, {}, 600);
  track->ResetTerrain();
  EXPECT_EQ(LayMore(8), (std::vector<std::string>{"L", "R", "U", "D", "L", "R", "U", "D"}));
}

// Wherever "B" comes in the list it may be replaced by "Z", at the given chance.
struct AlternativeCase {
  const char* name;
  int percentRan;
  std::vector<std::string> codes;
  std::string expectedFourth;
};

void PrintTo(const AlternativeCase& c, std::ostream* os) {
  *os << c.name;
}

class AlternativeChoice : public TrackLaying,
                          public ::testing::WithParamInterface<AlternativeCase> {};

TEST_P(AlternativeChoice, LaysTheAlternativeOnlyWhenItsCopyIsFree) {
  const AlternativeCase& c = GetParam();
  for (const char* code : {"A", "C", "D", "Z"}) AddTemplate({code});
  AddTemplate({"B", 10, {"Z"}, c.percentRan});
  BuildPool({c.codes});
  AddTrack({0, 0}, {}, 600);
  track->ResetTerrain();
  for (int run = 0; run < 20; ++run) {
    std::vector<std::string> laid = LayMore(static_cast<int>(c.codes.size()));
    for (size_t i = 0; i < laid.size(); ++i)
      if (c.codes[(i + 4) % c.codes.size()] == "B") {
        EXPECT_EQ(laid[i], c.expectedFourth) << "run " << run;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Track, AlternativeChoice,
    ::testing::Values(
        AlternativeCase{"Never", 0, {"A", "C", "D", "Z", "A", "B", "C", "D"}, "B"},
        AlternativeCase{
            "AlwaysFromBefore", 100, {"Z", "A", "C", "D", "A", "B", "C", "D", "C", "D"}, "Z"},
        AlternativeCase{
            "AlwaysFromAfterTheWindow", 100, {"A", "B", "C", "D", "A", "Z", "C", "D", "C"}, "Z"},
        // Z's only copy comes up again within the next four lays (round the
        // end of the list): taking it would lay one copy twice.
        AlternativeCase{"BusyInTheWrapWindow", 100, {"A", "Z", "C", "D", "A", "C", "B"}, "B"},
        // Z's copy is laid right now (one of the three before B).
        AlternativeCase{"BusyLaid", 100, {"A", "C", "Z", "B", "D", "A", "C"}, "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackLaying, SavedCodesAreUsedOnePerLayThenChanceAgain) {
  for (const char* code : {"A", "B", "C", "D", "E", "A2", "B2", "C2"}) AddTemplate({code});
  // Every segment has an alternative it would never choose by chance.
  templates["A"]->GetComponent<TerrainInformation>()->listTerrainRan = {"A2"};
  templates["B"]->GetComponent<TerrainInformation>()->listTerrainRan = {"B2"};
  templates["C"]->GetComponent<TerrainInformation>()->listTerrainRan = {"C2"};
  BuildPool({{"A", "B", "C", "D", "E", "A2", "B2", "C2"}});
  // B2 is consumed at B, "Q" (no alternative of C) is consumed at C; A2 is
  // the first code and A lays its own copy's code as given.
  Modules::listCodeTerrain = "A2;B2;Q";
  AddTrack({0, 0});
  track->ResetTerrain();
  EXPECT_EQ(LaidCodes(), (std::vector<std::string>{"A2", "B2", "C", "D"}));
  EXPECT_TRUE(track->listCodeTerrain.empty());
  // Later laps choose by chance again (0 %: their own codes).
  std::vector<std::string> laid = LayMore(8);
  EXPECT_EQ(laid[4], "A");
  EXPECT_EQ(laid[5], "B");
}

}  // namespace
}  // namespace md::test
