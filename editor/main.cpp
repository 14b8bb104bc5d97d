// SPDX-License-Identifier: MIT
// quindelo-editor [--app-folder DIR] [BOARD.BRD] | --help | --version
#include "UnitMain.h"

#include "model/files.h"

#include <QApplication>
#include <QCommandLineParser>

#include <csignal>
#include <memory>

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A write beyond the file-size limit then fails with an error the writer cleans up after.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quindelo Board Editor");
    QApplication::setApplicationVersion(QUINDELO_VERSION);
    Q_INIT_RESOURCE(resources);

    QCommandLineParser parser;
    parser.setApplicationDescription("Quindelo Board Editor");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption appFolder("app-folder", "Use DIR as the application folder for this run.", "DIR");
    parser.addOption(appFolder);
    parser.addPositionalArgument("BOARD.BRD", "A board file to open after start-up.", "[BOARD.BRD]");
    parser.process(app);

    using namespace quindelo;
    TStartOptions options;
    if (parser.isSet(appFolder)) options.AppFolder = PathFromUtf8(parser.value(appFolder).toStdString());
    auto state = std::make_unique<TEditorState>();
    TFormMain main(*state, options);
    main.CreateDialogs();
    main.show();
    if (!parser.positionalArguments().isEmpty())
        main.OpenBoardFile(PathFromUtf8(parser.positionalArguments().first().toStdString()));
    // Last of all: the board a crash or a kill left unsaved.
    main.Recovery().OfferRestore(main);
    return app.exec();
}
