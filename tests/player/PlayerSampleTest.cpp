// The sample tools take of the player: its world position and the name of its mode.
#include "player/PlayerSample.h"
#include "tests/player/PlayerLevelWorld.h"

using namespace testplayer;

namespace {
// The smallest level the fixture can play: a single variant, A1, holding one node of the same
// name, which is enough for a player to exist.
json OneNodeModule() {
  return Module("M0", json::array({Variant({"A1"})}), json::array({Node("A1", 6)}));
}
using PlayerSampleHook = PlayerLevelWorld;
}  // namespace

TEST_F(PlayerSampleHook, GivesNothingWithoutAPlayerAndThePositionAndModeWithOne) {
  // Nothing has been played yet, so the sample has to be empty. This check must stay ahead of
  // Play.
  EXPECT_FALSE(SamplePlayerMovement().has_value());
  Play({AddModule(OneNodeModule())});
  player->transform()->SetPosition(engine::Vector3(1, 0, -4));
  struct Case {
    PlayerMovement::PlayerState state;
    const char* name;
  } cases[] = {{PlayerMovement::PlayerState::HIDEANDSEEK, "HIDEANDSEEK"},
               {PlayerMovement::PlayerState::HIDEANDATTACK, "HIDEANDATTACK"},
               {PlayerMovement::PlayerState::HIDEANDCHOOSE, "HIDEANDCHOOSE"}};
  for (const Case& c : cases) {
    // The state is written straight into the field and no frame is stepped, so the sample must
    // read it at the moment of the call.
    player->m_PlayerState = c.state;
    const auto sample = SamplePlayerMovement();
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->state, c.name);
    EXPECT_EQ(sample->position, engine::Vector3(1, 0, -4));
  }
}
