/*
 * Exercises a text field from focus to end of edit: typing, caret keys, selection, filtering and
 * input method composition. Most tests click the field, send text or keys through the input
 * service and run a frame, then compare the field's text with the change and end-edit events the
 * fixture has collected. The filtering test calls the field directly instead. Lengths and caret
 * positions count characters, not bytes.
 */
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestFixture.h"

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* c = PixelCanvas();
        field = UiFactory::CreateInputField("Name", c->transform(), "Your name", {360.f, 72.f});
        // Both listeners append to the fixture's lists, so tests can check how often an event
        // fired as well as its text.
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        Step();
    }
    void Type(const std::string& s) {
        input().TextInput(s);
        Step();
    }
    // The repeats reach the field in the same frame as the press, flagged as auto-repeat; the
    // release follows a frame later.
    void Key(KeyCode k, int repeats = 0) {
        input().KeyDown(k);
        for (int i = 0; i < repeats; ++i) input().KeyDown(k, true);
        Step();
        input().KeyUp(k);
        Step();
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TapFocusesTypingEditsAndReturnEnds) {
    Click({360.f, 640.f});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(input().textInputWanted());  // the backend opens the keyboard / IME
    Type("Turf");
    Type("liné");
    EXPECT_EQ(field->text(), "Turfliné");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Turflin");
    // The caret moves from 7 to 4, just before the "l", so Delete removes that letter and leaves
    // the caret at 4.
    Key(KeyCode::LeftArrow, 2);  // one press and two repeats
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text(), "Turfin");
    EXPECT_EQ(field->caretPosition(), 4);
    Key(KeyCode::Home);
    Type(">");
    EXPECT_EQ(field->text(), ">Turfin");
    // Two typed strings, Backspace, Delete and ">" make five; moving the caret is not a change.
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_TRUE(ends.empty());
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(input().textInputWanted());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], ">Turfin");
    // The text component shows what was typed; the placeholder hides.
    EXPECT_EQ(field->textComponent->text, ">Turfin");
    EXPECT_FALSE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, FocusSelectsAllSoTypingReplaces) {
    field->SetText("Player");
    // Drops whatever SetText reported, so the count at the end covers user edits alone.
    changes.clear();
    Click({360.f, 640.f});
    EXPECT_TRUE(field->hasSelection());
    Type("你好");
    EXPECT_EQ(field->text(), "你好");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "你");  // one Chinese character, not one byte
    // Replacing the selection counts as one change, not a removal plus an insertion; Backspace is
    // the second.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditOnce) {
    Click({360.f, 640.f});
    Type("abc");
    Click({100.f, 100.f});
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], "abc");
    // The field has already lost focus, so another tap outside must not report the end again.
    Click({100.f, 120.f});
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, LimitAndContentTypeFilterWhatComesIn) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed;
        std::string kept;
    };
    // The limit counts characters: four Chinese ones are kept although they take 12 bytes. Numbers
    // keep a leading minus and the first decimal point and drop later ones. Dropped bytes do not
    // use up the limit, so "c" still fits as the third character and "d" does not.
    const Case cases[] = {
        {InputField::ContentType::Standard, 4, "你好世界啊", "你好世界"},
        {InputField::ContentType::Standard, 0,
         "a\tb\x01"
         "c\n",
         "abc"},  // control characters never
        {InputField::ContentType::IntegerNumber, 0, "-12-3a4", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {InputField::ContentType::Alphanumeric, 0, "ab_12 Z", "ab12Z"},
        {InputField::ContentType::Standard, 3,
         "ab\xff\xfe"
         "cd",
         "abc"},  // malformed bytes dropped
    };
    for (const Case& c : cases) {
        field->SetText("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // TypeText runs without a frame or the input service, so focus is given and taken away by
        // hand around every case.
        field->ActivateInputField();
        field->TypeText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        field->DeactivateInputField();
    }
    // Text set from code obeys the same rules.
    field->contentType = InputField::ContentType::Standard;
    field->characterLimit = 5;
    field->SetText("Longer than five");
    EXPECT_EQ(field->text(), "Longe");
}

TEST_F(InputFieldTest, ImeCompositionShowsAtTheCaretUntilCommitted) {
    Click({360.f, 640.f});
    Type("ab");
    // Puts the caret between "a" and "b", so the composed text has to appear in the middle and not
    // at the end.
    Key(KeyCode::LeftArrow);
    input().TextComposition("ni");
    Step();
    EXPECT_EQ(field->text(), "ab");  // not committed yet
    EXPECT_EQ(field->DisplayText(), "anib");
    EXPECT_EQ(field->textComponent->text, "anib");
    // The committed character takes the place of the composition "ni" and the caret moves behind
    // it, to 2.
    input().TextInput("你");
    Step();
    EXPECT_EQ(field->text(), "a你b");
    EXPECT_EQ(field->DisplayText(), "a你b");
    EXPECT_EQ(field->caretPosition(), 2);
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotFocus) {
    field->interactable = false;
    Click({360.f, 640.f});
    EXPECT_FALSE(field->isFocused());
    // Without focus the typed text has nowhere to go and must not reach the field.
    Type("x");
    EXPECT_EQ(field->text(), "");
}
