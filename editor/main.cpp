// SPDX-License-Identifier: MIT
// quindelo-editor [--app-folder DIR] [BOARD.BRD] | --help | --version
#include "UnitMain.h"

#include "model/files.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Runs `then` once the window's first paint is on the screen: what the author need not wait
// for before seeing the window.
class TAfterFirstPaint : public QObject {
  public:
    TAfterFirstPaint(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the paint and its flush to the screen end first.
            QTimer::singleShot(0, this, std::move(then_));
        }
        return false;
    }

  private:
    std::function<void()> then_;
};

} // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A write beyond the file-size limit then fails with an error the writer cleans up after.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication::setApplicationName("Quindelo Board Editor");
    QCoreApplication::setApplicationVersion(QUINDELO_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription("Quindelo Board Editor");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption appFolder("app-folder", "Use DIR as the application folder for this run.", "DIR");
    parser.addOption(appFolder);
    parser.addPositionalArgument("BOARD.BRD", "A board file to open after start-up.", "[BOARD.BRD]");

    // --help and --version need no display: a QCoreApplication prints them. Anything else,
    // the Qt options of QApplication included, is read once QApplication has taken its own.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (parser.parse(arguments) && (parser.isSet(help) || parser.isSet(version))) {
        QCoreApplication core(argc, argv);
        parser.process(core); // prints and exits
    }

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    parser.process(app);

    using namespace quindelo;
    TStartOptions options;
    if (parser.isSet(appFolder)) options.AppFolder = PathFromUtf8(parser.value(appFolder).toStdString());
    auto state = std::make_unique<TEditorState>();
    TFormMain main(*state, options);
    main.CreateDialogs();
    main.show();
    if (!parser.positionalArguments().isEmpty())
        main.OpenStartBoard(PathFromUtf8(parser.positionalArguments().first().toStdString()));
    new TAfterFirstPaint(main, [&main] {
        main.FinishStartUp();
        // Last of all: the board a crash or a kill left unsaved.
        main.Recovery().OfferRestore(main);
    });
    return app.exec();
}
