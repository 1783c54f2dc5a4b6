#include <QApplication>
#include <gtest/gtest.h>

// One QApplication per test process, under whatever platform the environment
// names (ctest sets QT_QPA_PLATFORM=offscreen).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
