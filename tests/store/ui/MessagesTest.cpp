// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' message helper: what each kind of box shows and what the
// questions give back.

#include "store/ui/Messages.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ui_ScriptedDialogs.h"

namespace {

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;

TEST(Messages, EachKindShowsItsButtonsIconAndCaption) {
    const platform::Result failed = platform::Result::Fail("No space left on device");
    // A failure without a reason: the expected text below is the bare "Not saved.", with no line
    // break left hanging after it.
    const platform::Result noReason{false, ""};
    struct Case {
        // Kept as a function so the box opens only when the loop calls it, after the scripted
        // dialogs of that case exist.
        std::function<void()> show;
        MessageRequest expected;
    };
    // Messages have the first button as default, questions the second, so the default answer to a
    // question is No or Cancel.
    const Case cases[] = {
        {[] { messages::Inform(nullptr, "a"); },
         {"a", kAppTitle, MsgButtons::Ok, MsgIcon::Information, MsgDefault::First}},
        {[] { messages::Warn(nullptr, "b", "Other title"); },
         {"b", "Other title", MsgButtons::Ok, MsgIcon::Exclamation, MsgDefault::First}},
        {[] { messages::Fail(nullptr, "c"); },
         {"c", kAppTitle, MsgButtons::Ok, MsgIcon::Critical, MsgDefault::First}},
        {[&] { messages::Warn(nullptr, "Not read.", failed); },
         {"Not read.\r\nNo space left on device", kAppTitle, MsgButtons::Ok, MsgIcon::Exclamation,
          MsgDefault::First}},
        {[&] { messages::Fail(nullptr, "Not saved.", noReason); },
         {"Not saved.", kAppTitle, MsgButtons::Ok, MsgIcon::Critical, MsgDefault::First}},
        {[] { messages::AskYesNo(nullptr, "Sure?"); },
         {"Sure?", kAppTitle, MsgButtons::YesNo, MsgIcon::Exclamation, MsgDefault::Second}},
        {[] { messages::AskOkCancel(nullptr, "Make it?", MsgIcon::Information); },
         {"Make it?", kAppTitle, MsgButtons::OkCancel, MsgIcon::Information, MsgDefault::Second}},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedDialogs dialogs;
        // The answer only lets the call return. What the questions give back is dropped here and
        // checked in the next test.
        dialogs.AnswerMessage(c.expected.buttons == MsgButtons::YesNo ? MsgAnswer::No
                                                                      : MsgAnswer::Ok);
        c.show();
        // Exactly one box per call. This has to stop the test, as reading element 0 of an empty
        // list below would be undefined.
        ASSERT_EQ(dialogs.messages().size(), 1u) << c.expected.text;
        EXPECT_EQ(dialogs.messages()[0], c.expected);
    }
}

TEST(Messages, QuestionsAreTrueOnlyForTheirFirstButton) {
    testsupport::ScriptedDialogs dialogs;
    // Cancel is tried although the box has only Yes and No: it must count as a no. Each answer is
    // queued just before the call that uses it.
    for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}) {
        dialogs.AnswerMessage(a);
        EXPECT_EQ(messages::AskYesNo(nullptr, "q"), a == MsgAnswer::Yes);
    }
    for (MsgAnswer a : {MsgAnswer::Ok, MsgAnswer::Cancel}) {
        dialogs.AnswerMessage(a);
        EXPECT_EQ(messages::AskOkCancel(nullptr, "q", MsgIcon::Exclamation), a == MsgAnswer::Ok);
    }
}

TEST(Messages, LinesLeaveOutEmptyParts) {
    // The break goes between parts that have text, so an empty middle part gives one break, not
    // two.
    EXPECT_EQ(messages::Lines({"a", "", "b"}), "a\r\nb");
    EXPECT_EQ(messages::Lines({"", "b"}), "b");
    EXPECT_EQ(messages::Lines({}), "");
}

}  // namespace
