#include "platform/rtl/ProgramStart.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct SplitCase {
    QString line;
    QStringList parts;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, FollowsTheWindowsRules)
{
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().parts) << GetParam().line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandLineTest, ::testing::Values(
    SplitCase{"", {}},
    SplitCase{"   \t ", {}},
    SplitCase{"Notepad.exe C:\\Zelvar\\Ruxo\\nm\\wrk\\MailLog.txt", {"Notepad.exe", "C:\\Zelvar\\Ruxo\\nm\\wrk\\MailLog.txt"}},
    SplitCase{"  prog   a\tb  ", {"prog", "a", "b"}},
    SplitCase{"\"C:\\Program Files\\ed.exe\" \"my file.txt\"", {"C:\\Program Files\\ed.exe", "my file.txt"}},
    SplitCase{"p a\"b c\"d", {"p", "ab cd"}},
    SplitCase{"p \"\"", {"p", ""}},
    SplitCase{"p a\\\\b", {"p", "a\\\\b"}},              // backslashes not before a quote are literal
    SplitCase{"p a\\\"b", {"p", "a\"b"}},                // \" is a literal quote
    SplitCase{"p a\\\\\"b c\"", {"p", "a\\b c"}},         // \\" is one backslash, then a grouping quote
    SplitCase{"p a\\\\\\\"b", {"p", "a\\\"b"}},          // \\\" is a backslash and a literal quote
    SplitCase{"p \"a\"\"b\"", {"p", "a\"b"}},            // "" inside quotes is one quote
    SplitCase{"p \"unclosed arg", {"p", "unclosed arg"}},
    SplitCase{"C:\\dir\\\"x y\" arg", {"C:\\dir\\x y", "arg"}}, // no escapes in the program name
    SplitCase{"p ; rm -rf / | cat $HOME", {"p", ";", "rm", "-rf", "/", "|", "cat", "$HOME"}}));

TEST(WinExec, StartsAnExistingProgramWithoutShell)
{
    const QString truePath = QFileInfo::exists("/bin/true") ? QStringLiteral("/bin/true") : QStringLiteral("/usr/bin/true");
    ASSERT_TRUE(QFileInfo::exists(truePath));
    EXPECT_EQ(WinExec(truePath.toLatin1() + " ignored-argument", 1), WinExecSuccess);
}

TEST(WinExec, MissingProgramGivesFileNotFound)
{
    EXPECT_EQ(WinExec("Notepad.exe C:\\Zelvar\\Ruxo\\nm\\wrk\\MailLog.txt", 1), WinExecFileNotFound);
    EXPECT_EQ(WinExec("/nonexistent/dir/program-that-is-not-there", 1), WinExecFileNotFound);
    EXPECT_EQ(WinExec("", 1), WinExecFileNotFound);
    EXPECT_EQ(WinExec("   ", 1), WinExecFileNotFound);
}

TEST(WinExec, ShellSyntaxIsNotInterpreted)
{
    // Through a shell this would run /bin/true after the failing first command; without one the
    // whole line names a program that does not exist.
    EXPECT_EQ(WinExec("/nonexistent/prog;/bin/true", 1), WinExecFileNotFound);
}

TEST(WinExec, StopsAtTheZeroOfABuffer)
{
    QByteArray buffer(500, '\0');
    const QByteArray line = "/nonexistent/prog";
    buffer.replace(0, line.size(), line);
    EXPECT_EQ(WinExec(buffer, 1), WinExecFileNotFound);
}

} // namespace
