#include "platform/toolkit/Cursors.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(Cursors, WaitShowsOnceAndArrowRemovesIt)
{
    using tk::StandardCursor;
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    tk::SetCursor(StandardCursor::IDC_WAIT);
    tk::SetCursor(StandardCursor::IDC_WAIT); // a second wait does not stack
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(tk::CurrentCursor(), StandardCursor::IDC_WAIT);
    tk::SetCursor(StandardCursor::IDC_ARROW);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(tk::CurrentCursor(), StandardCursor::IDC_ARROW);
}

} // namespace
