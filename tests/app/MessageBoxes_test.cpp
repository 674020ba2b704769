/*
 * Runs the message box helpers against a scripted prompter, so no real dialog waits for a click.
 * The prompter is shared state: a test queues an answer before showing a box with a choice, then
 * reads from last() the text, style, title and help topic the box was shown with. Clearing it
 * inside the loops keeps one case's answers out of the next.
 */
#include "app/MessageBoxes.h"
#include "ScriptedPrompter.h"
#include "app/Prompter.h"

#include <gtest/gtest.h>

TEST(MessageBoxes, QuestionsAndNoticesCarryTheirHelpTopics) {
    struct Case {
        int (*show)(const QString&, MsgStyles);
        int style;
        int answer;
        int helpContext;
    };
    // Styles are sums of a button set, an icon and a default button. 36 is YesNo (4) plus Question
    // (32), and 292 adds 256 to make the second button the default.
    const Case cases[] = {
        {QuestionBox, 33, MsgResult::Cancel, 9100}, {QuestionBox, 35, MsgResult::No, 9100},
        {QuestionBox, 36, MsgResult::Yes, 9100},    {QuestionBox, 49, MsgResult::Ok, 9100},
        {QuestionBox, 51, MsgResult::Cancel, 9100}, {QuestionBox, 65, MsgResult::Ok, 9100},
        {QuestionBox, 292, MsgResult::No, 9100},    {WarningBox, 48, MsgResult::Ok, 9200},
        {WarningBox, 16, MsgResult::Ok, 9200},
    };
    for (const Case& c : cases) {
        scripted().clear();
        // The low three bits hold the button set. They are zero for 48 and 16, which show OK alone
        // and return Ok with no answer queued.
        if (c.style & 0x7)
            scripted().answerMessage(c.answer);
        EXPECT_EQ(c.show(QStringLiteral("Go on?"), MsgStyles::fromInt(c.style)), c.answer)
            << c.style;
        const auto& p = scripted().last();
        EXPECT_EQ(p.text, QStringLiteral("Go on?"));
        // The helpers add the Help button themselves: 33 goes in and 33 + 16384 = 16417 reaches
        // the prompter.
        EXPECT_EQ(p.style, c.style | int(MsgStyle::HelpButton)) << c.style;
        EXPECT_EQ(p.helpContext, c.helpContext);
        EXPECT_EQ(p.title, QStringLiteral("Dorvex"));
    }
}

TEST(MessageBoxes, HelpMsgBoxUsesTheGivenTopic) {
    // Queued first, because HelpMsgBox returns its result within the call.
    scripted().answerMessage(MsgResult::Yes);
    EXPECT_EQ(HelpMsgBox(QStringLiteral("Keep it?"), MsgStyle::YesNo | MsgStyle::Question, 1304),
              MsgResult::Yes);
    EXPECT_EQ(scripted().last().style, 36 + 16384);
    EXPECT_EQ(scripted().last().helpContext, 1304);
}

TEST(MessageBoxes, NamedStylesCarryTheirNumbers) {
    struct Case {
        MsgStyles style;
        int number;
    };
    const Case cases[] = {
        {MsgStyle::OkOnly, 0},
        {MsgStyle::Critical, 16},
        {MsgStyle::YesNo | MsgStyle::Question, 36},
        {MsgStyle::YesNoCancel | MsgStyle::Question, 35},
        {MsgStyle::OkCancel | MsgStyle::Exclamation, 49},
        {MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2, 308},
        {MsgStyle::OkCancel | MsgStyle::Information, 65},
    };
    for (const Case& c : cases) {
        scripted().clear();
        if (c.number & 0x7)
            scripted().answerMessage(MsgResult::Cancel);
        MsgBox(QStringLiteral("Styled."), c.style);
        // The combined flags must equal the plain sum, as in 4 + 48 + 256 = 308.
        EXPECT_EQ(scripted().last().style, c.number);
        // A Help button asked of a plain box is dropped.
        scripted().clear();
        if (c.number & 0x7)
            scripted().answerMessage(MsgResult::Cancel);
        MsgBox(QStringLiteral("Styled."), c.style | MsgStyle::HelpButton);
        EXPECT_EQ(scripted().last().style, c.number);
    }
}

TEST(MessageBoxes, PlainBoxHasNoHelpButton) {
    EXPECT_EQ(MsgBox(QStringLiteral("Failed."), MsgStyle::Critical), MsgResult::Ok);
    EXPECT_EQ(scripted().last().style, 16);
    // Zero stands for no help topic, which goes with the absent Help button.
    EXPECT_EQ(scripted().last().helpContext, 0);
    EXPECT_EQ(scripted().last().title, QStringLiteral("Dorvex"));
}
