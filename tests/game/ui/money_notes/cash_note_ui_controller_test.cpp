/*
 * Builds a small main scene and a notes template as JSON, lets the controller bind them, then pops
 * notes and checks their text, scale and visibility as engine time runs. The scene text names the
 * template, one frame performs the binding, and the view found afterwards gives access to the
 * model and its notes. Pops are requested through the controller or directly on the view. The
 * write to a note's text is immediate, while growing, holding, shrinking and switching off need
 * the engine to run.
 */
#include "game/ui/money_notes/cash_note_ui_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ui/money_notes/cash_note_ui_view.h"
#include "kiln/anim/anim_types.h"
#include "kiln/base/log.h"
#include "kiln/ui/text.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

// A main scene with a canvas and the money-notes controller on the screen template `model`.
std::string mainScene(const std::string& model) {
    // The controller refers to the canvas by name, so "Canvas" must match in both places. The
    // "Hud" child gives the canvas one child of its own, which is why a bound model is expected at
    // sibling index 1.
    return R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas"},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}}],
         "children": [{"name": "Hud", "components": [{"type": "RectNode"}]}]},
        {"name": "Notes", "components": [{"type": "Vantorel.CashNoteUIController",
            "fields": {"_canvas": "Canvas", "m_ingameUIModel": ")" +
           model + R"("}}]}]})";
}

// A notes template with `count` notes; with `labelled`, each has its "TextMoneyEarned" text.
std::string notesTemplate(int count, bool labelled = true) {
    // The note objects and the references to them are built in step, as each path must name an
    // existing child. For a count of 2 the references are "Notes/Display/Note0" and
    // "Notes/Display/Note1"; for 0 both lists stay empty and the template is still valid JSON.
    std::string notes;
    std::string refs;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Note" + std::to_string(i);
        notes += std::string(i ? "," : "") + R"({"name": ")" + name +
                 R"(", "active": false, "components": [{"type": "RectNode"}],
                  "children": [{"name": ")" +
                 (labelled ? "TextMoneyEarned" : "Label") +
                 R"(", "components": [{"type": "RectNode"}, {"type": "Text"}]}]})";
        refs += std::string(i ? "," : "") + R"("Notes/Display/)" + name + R"(")";
    }
    return R"({"object": {"name": "Notes", "components": [{"type": "RectNode"},
        {"type": "CanvasGroup"}, {"type": "CashNoteUIModel", "fields": {
            "parentDisplay": "Notes/Display", "goCashNotePopUps": [)" +
           refs + R"(]}}],
        "children": [{"name": "Display", "children": [)" +
           notes + "]}]}}";
}

class CashNoteUIControllerTest : public orbel_test::UiFixture {
protected:
    // Binds the controller to the given template and leaves camera, controller and view set.
    // ASSERT only leaves this function on failure, so a test that calls it carries on with
    // whatever pointers were set by then.
    void load(const std::string& model) {
        kiln::registerAnimTypes();
        engine->input().setScreenSize({1080, 1920});
        camera = &mainCamera();
        env.assets().write("scenes/main.json", mainScene(model));
        ASSERT_TRUE(engine->loadScene("main"));
        controller = engine->findObject("Notes")->getComponent<Vantorel::CashNoteUIController>();
        ASSERT_NE(controller, nullptr);
        // Binding happens during this frame; the view object is looked up only after it.
        engine->frame();
        ASSERT_TRUE(controller->isInitialized);
        kiln::SceneObject* viewObject = engine->findObject("CashNoteUIView");
        ASSERT_NE(viewObject, nullptr);
        view = viewObject->getComponent<CashNoteUIView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->UIModel(), nullptr);
    }
    void loadNotes(int count, bool labelled = true) {
        env.assets().write("templates/notes.json", notesTemplate(count, labelled));
        load("templates/notes.json");
    }

    kiln::SceneNode& note(int index) { return *view->UIModel()->goCashNotePopUps.at(index); }
    // Works only on labelled notes: the result of find is used without a check.
    std::string noteText(int index) {
        return note(index).find("TextMoneyEarned")->object().getComponent<kiln::ui::Text>()->text();
    }

    kiln::Camera* camera = nullptr;
    Vantorel::CashNoteUIController* controller = nullptr;
    CashNoteUIView* view = nullptr;
};

TEST_F(CashNoteUIControllerTest, TheGamesScreenIsBoundAndShowsAsSavedWithEveryNoteResting) {
    // The template is loaded together with the animation and font files it is shipped with, so
    // this test runs on the game's data and not on the generated notes.
    ship({"templates/ui/money_notes/cash_notes.json", "animations/floating_money.json",
          "fonts/DejaVuSans-Bold.ttf"});
    load("templates/ui/money_notes/cash_notes.json");
    EXPECT_EQ(view->node().parent(), &camera->node()) << "the view stays under the main camera";
    CashNoteUIModel& model = *view->UIModel();
    EXPECT_EQ(model.node().parent(), &engine->findObject("Canvas")->node());
    EXPECT_EQ(model.node().siblingIndex(), 1) << "after the canvas's own children";
    EXPECT_TRUE(controller->IsShowing()) << "not hidden after binding";
    ASSERT_EQ(model.goCashNotePopUps.size(), 4u);
    for (const auto& popUp : model.goCashNotePopUps) {
        EXPECT_FALSE(popUp->object().activeSelf());
        EXPECT_NE(popUp->find("TextMoneyEarned"), nullptr);
    }
}

TEST_F(CashNoteUIControllerTest, APopGrowsByAQuarterHoldsShrinksBackAndSwitchesOff) {
    loadNotes(1);
    // An uneven scale tells adding from multiplying: 2 + 0.25 gives 2.25, while 2 × 1.25 would
    // give 2.5.
    note(0).setLocalScale({2, 1, 1});
    controller->DisplayCashNote(7.0f);
    EXPECT_TRUE(note(0).object().activeSelf());
    EXPECT_EQ(noteText(0), "+7");
    engine->runFor(0.25f);
    EXPECT_EQ(note(0).localScale(), glm::vec3(2.25f, 1.25f, 1.25f)) << "added, not multiplied";
    // Now 0.70 s after the pop began, still within the hold; the next run ends at 1.10 s, when the
    // note has shrunk back and is off.
    engine->runFor(0.45f);
    EXPECT_EQ(note(0).localScale(), glm::vec3(2.25f, 1.25f, 1.25f)) << "held for half a second";
    EXPECT_TRUE(note(0).object().activeSelf());
    engine->runFor(0.4f);
    EXPECT_EQ(note(0).localScale(), glm::vec3(2, 1, 1));
    EXPECT_FALSE(note(0).object().activeSelf());
}

TEST_F(CashNoteUIControllerTest, ThePopsTextIsAPlusAndTheAmountInItsShortestForm) {
    loadNotes(1);
    const std::pair<float, const char*> cases[] = {
        {7.0f, "+7"},     {2.5f, "+2.5"},           {0.1f, "+0.1"},
        {100.0f, "+100"}, {1234567.0f, "+1234567"}, {12.25f, "+12.25"},
        {0.0f, "+0"},
    };
    // No frame runs between the amounts. Each call pops the same single note again and its text
    // can be read at once.
    for (const auto& [amount, text] : cases) {
        view->ShowMoneyEarned(amount);
        EXPECT_EQ(noteText(0), text);
    }
}

TEST_F(CashNoteUIControllerTest, PoppingANoteThatIsStillPoppingStartsFromItsEnlargedScale) {
    loadNotes(1);
    view->ShowMoneyEarned(1.0f);
    engine->runFor(0.1f);
    // The second pop takes this half-grown scale as its resting scale. If it were 1.1, the note
    // would grow to 1.35 and shrink back to 1.1, not to 1.
    const float midway = note(0).localScale().x;
    ASSERT_GT(midway, 1.05f);
    ASSERT_LT(midway, 1.2f);
    view->ShowMoneyEarned(2.0f);
    engine->runFor(1.1f);
    EXPECT_FALSE(note(0).object().activeSelf());
    EXPECT_FLOAT_EQ(note(0).localScale().x, midway) << "the first pop's growth stays";
    EXPECT_EQ(noteText(0), "+2");
}

TEST_F(CashNoteUIControllerTest, NotesArePickedAtRandomAmongAllOfThem) {
    loadNotes(4);
    // Forty different amounts make the texts on any two notes differ. With even odds, one given
    // note is missed with a chance of 0.75 to the 40th power, about 1 in 100,000.
    for (int amount = 1; amount <= 40; ++amount) view->ShowMoneyEarned(float(amount));
    std::set<std::string> written;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(noteText(i), "") << "note " << i << " was never picked";
        written.insert(noteText(i));
    }
    EXPECT_EQ(written.size(), 4u);
}

TEST_F(CashNoteUIControllerTest, WithoutNotesNothingShowsAndTheIndexErrorIsReported) {
    loadNotes(0);
    kiln::LogCapture log;
    // asCallback returns false when the call fails, so the failed index shows up here as a result
    // and one logged error instead of ending the test.
    EXPECT_FALSE(asCallback(*view, [&] { view->ShowMoneyEarned(5.0f); }));
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 1u);
    EXPECT_EQ(log.countContaining("out of range"), 1u);
}

// Shows the order of steps in a pop: the note is switched on, then its text is looked up, and the
// scaling comes last. A failure at the lookup therefore leaves the note on at its original scale,
// even after 1.5 s.
TEST_F(CashNoteUIControllerTest, ANoteWithoutItsMoneyTextIsLeftOnAndDoesNotPop) {
    loadNotes(1, false);
    kiln::LogCapture log;
    EXPECT_FALSE(asCallback(*view, [&] { view->ShowMoneyEarned(5.0f); }));
    EXPECT_EQ(log.countContaining("TextMoneyEarned"), 1u);
    engine->runFor(1.5f);
    EXPECT_TRUE(note(0).object().activeSelf());
    EXPECT_EQ(note(0).localScale(), glm::vec3(1.0f));
}

}  // namespace
