// The feeling token: one "TokenTouched" a life, only for the player character.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "stages/stage4/FeelingToken.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class TokenListener : public Component {
    VOVIV_COMPONENT(TokenListener, Component)
public:
    std::vector<FeelingToken*> touched;
    // Binds the message name to the handler, so a "TokenTouched" sent by name reaches this
    // listener.
    static void DeclareMessages(MessageBinder<TokenListener>& m) { m("TokenTouched", &TokenListener::TokenTouched); }
    void TokenTouched(FeelingToken* token) { touched.push_back(token); }
};

using FeelingTokenTest = EngineTest;

TEST_F(FeelingTokenTest, OneTouchALifeAndOnlyByTheBoy) {
    GameObject* level = GameObject::Create("Level");
    auto* listener = level->AddComponent<TokenListener>();
    GameObject* go = GameObject::Create("Token");
    // The listener is on the parent, so the token's message has to travel up from the token to be
    // heard.
    go->transform().SetParent(&level->transform());
    auto* token = go->AddComponent<FeelingToken>();
    GameObject* icon = GameObject::Create("Icon");
    icon->transform().SetParent(&go->transform());
    token->icon = Ref<GameObject>(icon);

    auto* stone = GameObject::Create("Stone")->AddComponent<BoxCollider2D>();
    // The trigger is called directly, without physics. The stone has no VovivCharacter, so it must
    // neither send the message nor set isTriggered, which would use up the token before the boy
    // arrives.
    token->OnTriggerEnter2D(stone);
    EXPECT_TRUE(listener->touched.empty());
    EXPECT_FALSE(token->isTriggered);

    GameObject* boy = GameObject::Create("Voviv");
    auto* body = boy->AddComponent<BoxCollider2D>();
    boy->AddComponent<VovivCharacter>();
    token->OnTriggerEnter2D(body);
    // The second entry in the same life must add nothing: the listener still holds one touch, and
    // the icon is hidden.
    token->OnTriggerEnter2D(body);
    ASSERT_EQ(listener->touched.size(), 1u);
    EXPECT_EQ(listener->touched[0], token);
    EXPECT_FALSE(icon->activeSelf());

    token->Reset();  // a new life re-arms it
    EXPECT_TRUE(icon->activeSelf());
    token->OnTriggerEnter2D(body);
    // The list is not cleared, so 2 means one touch from each life.
    EXPECT_EQ(listener->touched.size(), 2u);
}

}  // namespace
