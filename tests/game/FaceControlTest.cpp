// Faces: the slots they take on three- and four-material bodies, the starting expression,
// blinking and the two-phase mouth of a talking person.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/characters/FaceControl.h"

using namespace gametest;
using Expression = FaceControl::FacialExpressions;
using Slot = FaceControl::FaceMaterial;

namespace {
// Places characters and hands back their faces. Each call to Person overwrites the person field,
// even when the body gets no face, so a test that receives null can still reach the character
// through it.
class FaceTest : public CharacterTest {
protected:
    // A person hooked up with its face.
    FaceControl* Person(const std::string& body, Expression expression = Expression::Frowning) {
        Character* c = Place("Person", body);
        // The expression goes in before HookUp, since the face exists only afterwards and shows
        // its starting look from then on.
        c->startExpression = expression;
        HookUp({c});
        person = c;
        return c->myOutside->face.Get();
    }
    const ConfigFaces& faces() const { return ConfigManager::I()->configFaces; }
    // Takes a pointer to member, so the tables below can name a texture field and have it looked
    // up in the loaded config only when the case runs.
    engine::Texture2D* Tex(const ConfigFaces::TextureRef ConfigFaces::*which) const { return (faces().*which).Get(); }

    Character* person = nullptr;
};
}  // namespace

TEST_F(FaceTest, FaceTakesTheSlotsAfterItsOffsetOnThreeAndFourMaterialBodies) {
    struct Case {
        const char* body;
        size_t materials;
        int offset;
    };
    // Mouth and eyes sit one and two places after the offset: slots 2 and 3 of Man1's four
    // materials, slots 1 and 2 of LittleBoy's three. In both cases the eyes end up in the last
    // slot and slot 0 is never part of the face.
    for (const Case& c : {Case{"Man1", 4, 1}, Case{"LittleBoy", 3, 0}}) {
        SCOPED_TRACE(c.body);
        FaceControl* face = Person(c.body, Expression::Grin);
        ASSERT_NE(face, nullptr);
        std::vector<engine::Material*> materials = Mesh(person->myOutside.Get())->sharedMaterials();
        // Fatal on purpose, because the lookups below index up to offset + 2 without checking.
        ASSERT_EQ(materials.size(), c.materials);
        EXPECT_EQ(face->faceOffset(), c.offset);
        engine::Material* mouth = materials[size_t(c.offset + 1)];
        engine::Material* eyes = materials[size_t(c.offset + 2)];
        EXPECT_EQ(mouth->name, "face1");
        EXPECT_EQ(eyes->name, "face2");
        EXPECT_EQ(mouth->shaderName(), ConfigManager::I()->face->shaderName());
        EXPECT_EQ(mouth->mainTexture(), Tex(&ConfigFaces::MatMouthGrin));
        EXPECT_EQ(eyes->mainTexture(), Tex(&ConfigFaces::MatEyeOpen2));
        EXPECT_EQ(materials[0]->resourcePath(), "Materials/MannequinBody") << "the clothes are left alone";
    }
}

TEST_F(FaceTest, ExpressionsPickTheirEyesAndMouths) {
    struct Case {
        Expression expression;
        ConfigFaces::TextureRef ConfigFaces::*eye;
        ConfigFaces::TextureRef ConfigFaces::*mouth;
    };
    const Case cases[] = {
        {Expression::Frowning, &ConfigFaces::MatEyeWorried, &ConfigFaces::MatMouthFrown},
        {Expression::Shock, &ConfigFaces::MatEyeShocked, &ConfigFaces::MatMouthFrown},
        {Expression::Smile, &ConfigFaces::MatEyeOpen2, &ConfigFaces::MatMouthSmile},
        {Expression::Smug, &ConfigFaces::MatEyeSmugCat, &ConfigFaces::MatMouthFrown},
        {Expression::Zapped, &ConfigFaces::MatEyeZapped, &ConfigFaces::MatMouthFrown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.expression));
        FaceControl* face = Person("Woman2", c.expression);
        EXPECT_EQ(face->Shown(Slot::Eye), Tex(c.eye));
        EXPECT_EQ(face->Shown(Slot::Mouth), Tex(c.mouth));
        // Puts this case's person out of action before the next one is placed in the same scene.
        person->gameObject()->SetActive(false);
    }
    // Outside the table the new materials stay as they were made.
    FaceControl* odd = Person("Man3", Expression(9));
    EXPECT_EQ(odd->Shown(Slot::Eye), nullptr);
}

TEST_F(FaceTest, EyesCloseForATenthEveryThreeToFourSeconds) {
    // The default expression is Frowning, whose resting eyes are MatEyeWorried; the check on
    // reopening depends on that.
    FaceControl* face = Person("Man1");
    engine::Texture2D* closed = Tex(&ConfigFaces::MatEyeClosed);
    std::vector<double> closes, opens;
    bool was = false;
    // Runs 720 frames, or 12 seconds, and looks at the eyes after each one. Only the changes are
    // recorded: open to closed adds to closes, closed to open adds to opens, so equal indexes
    // belong to the same blink.
    for (int i = 0; i < 60 * 12; ++i) {
        Frame();
        bool now = face->Shown(Slot::Eye) == closed;
        if (now && !was) closes.push_back(engine::Time::time());
        if (!now && was) {
            opens.push_back(engine::Time::time());
            EXPECT_EQ(face->Shown(Slot::Eye), Tex(&ConfigFaces::MatEyeWorried)) << "back to the resting eyes";
        }
        was = now;
    }
    ASSERT_GE(closes.size(), 3u);
    ASSERT_GE(opens.size(), 3u);
    // Changes are seen only at frame ends, so a blink of 0.1 s may measure up to one frame off.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(opens[i] - closes[i], 0.1, DT + 1e-6) << "blink " << i;
    // Measures from one opening to the next closing, starting at 1 because the first closing has
    // no opening before it. Frame steps can lengthen a wait but not shorten it, so just the upper
    // limit gets an extra frame.
    for (size_t i = 1; i < 3; ++i) {
        double gap = closes[i] - opens[i - 1];
        EXPECT_GE(gap, 3 - 1e-6);
        EXPECT_LE(gap, 4 + DT);
    }
}

TEST_F(FaceTest, TalkingAlternatesRestingAndOpenMouthsAndStopsAtOnce) {
    for (Expression expression : {Expression::Smile, Expression::Worried}) {
        SCOPED_TRACE(int(expression));
        FaceControl* face = Person("Woman1", expression);
        // Read before the talking starts; later the same call could return the open mouth.
        engine::Texture2D* resting = face->Shown(Slot::Mouth);
        engine::Texture2D* open = Tex(expression == Expression::Smile ? &ConfigFaces::MatMouthOpenHappy
                                                                       : &ConfigFaces::MatMouthOpenSad);
        person->StartStopTalking(true);
        EXPECT_TRUE(face->talking());
        // Resting first (0.05-0.2 s), then open for 0.1 s, and again.
        std::vector<std::pair<engine::Texture2D*, int>> runs;
        // Two seconds of frames are folded into runs of the same texture with their length. A full
        // cycle lasts at most about 0.3 s, which leaves plenty of runs for the minimum of six.
        for (int i = 0; i < 120; ++i) {
            Frame();
            engine::Texture2D* shown = face->Shown(Slot::Mouth);
            if (runs.empty() || runs.back().first != shown)
                runs.push_back({shown, 1});
            else
                ++runs.back().second;
        }
        ASSERT_GE(runs.size(), 6u);
        // Leaves out the first run and the last one, which the end of the loop may have cut short.
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            const auto& [shown, frames] = runs[i];
            if (shown == open) {
                // 0.1 s is six frames, and the tolerance accepts five to seven.
                EXPECT_NEAR(frames * DT, 0.1, DT + 1e-6);
            } else {
                EXPECT_EQ(shown, resting);
                EXPECT_GE(frames * DT, 0.05 - DT);
                EXPECT_LE(frames * DT, 0.2 + DT);
            }
        }
        EXPECT_TRUE(std::ranges::all_of(runs, [&](const auto& r) { return r.first == open || r.first == resting; }));
        // Stopping in the open phase shows the resting mouth at once.
        while (face->Shown(Slot::Mouth) != open) Frame();
        person->StartStopTalking(false);
        EXPECT_EQ(face->Shown(Slot::Mouth), resting);
        // Half a second outlasts the longest cycle of 0.2 + 0.1 s, so a change still pending from
        // the talk has had time to land.
        Frames(30);
        EXPECT_EQ(face->Shown(Slot::Mouth), resting);
        person->gameObject()->SetActive(false);
    }
}

TEST_F(FaceTest, TalkingClipsMoveTheMouthThroughTheirEvents) {
    FaceControl* face = Person("King", Expression::Smug);
    // StartStopTalking is not called here: playing the clip has to start the mouth, and two frames
    // give its events time to fire.
    person->SetAnim("arguing");
    Frames(2);
    EXPECT_TRUE(face->talking());
}

TEST_F(FaceTest, RescuedPersonSmilesAndNeverChanges) {
    // Uses a bare body without a Character, which is why the face is set up through Init2 with the
    // body instead of Init with a person.
    engine::GameObject* object = GameLib::PrefabRef{"Prefabs/Bodies/Woman2"}.Instantiate();
    auto* body = object->GetComponent<CharacterBody>();
    FaceControl* face = object->AddComponent<FaceControl>();
    face->Init2(body);
    EXPECT_EQ(face->Shown(Slot::Eye), Tex(&ConfigFaces::MatEyeOpen2));
    EXPECT_EQ(face->Shown(Slot::Mouth), Tex(&ConfigFaces::MatMouthSmile));
    // Nine seconds is longer than two of the waits of up to four seconds between ordinary blinks.
    Seconds(9);
    EXPECT_EQ(face->Shown(Slot::Eye), Tex(&ConfigFaces::MatEyeOpen2));
}

TEST_F(FaceTest, AnimalsAndAliensGetNoFace) {
    // The returned face is ignored and read again through person, which is set even for a body
    // without one.
    Person("Dog");
    EXPECT_EQ(person->myOutside->face.Get(), nullptr);
    Person("Alien");
    EXPECT_EQ(person->myOutside->face.Get(), nullptr);
    // A face put on an animal's body by hand never blinks.
    Character* dog = Place("Dog", "Dog");
    HookUp({dog});
    FaceControl* face = dog->myOutside->gameObject()->AddComponent<FaceControl>();
    face->Init(dog);
    // Whatever the eye slot holds after Init, null included, is the reference for each later
    // frame.
    engine::Texture2D* before = face->Shown(Slot::Eye);
    for (int i = 0; i < 60 * 9; ++i) {
        Frame();
        // Stops at the first changed frame instead of reporting up to 540 of them.
        ASSERT_EQ(face->Shown(Slot::Eye), before);
    }
}
