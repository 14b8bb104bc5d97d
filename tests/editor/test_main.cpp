// SPDX-License-Identifier: MIT
// One QApplication for all editor tests, with a home of its own so that no test reads or writes
// the settings or data of whoever runs them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

// The settings beside AppFolder (recent boards and the like) start empty for every test, also
// when all tests run in one process.
class TFreshSettings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quindelo").clear();
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    Q_INIT_RESOURCE(resources);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettings);
    std::unique_ptr<QApplication> app;
    // Listing the tests needs no display.
    if (!GTEST_FLAG_GET(list_tests)) app = std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
