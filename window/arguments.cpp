/*
 * Turns the command line into one TArguments, which holds a request for help, a German error text,
 * or the code page and folder given. The checks run in a fixed order and the first that settles
 * the matter returns at once. So "/?" wins over everything, while -h wins over a bad code page or
 * a second folder but not over a line the parser rejects.
 */
#include "window/arguments.h"

#include "codepage/systemcodepage.h"

#include <QCommandLineParser>

namespace vorlix {

QString UsageText() {
  return QStringLiteral(
      "Aufruf: vorlix [SPIELORDNER]\n"
      "        vorlix --install-dir SPIELORDNER\n"
      "\n"
      "Vorlix ändert die Texte von Need For Speed Hot Pursuit 2.\n"
      "\n"
      "Ohne Angabe sucht Vorlix das Spiel in der Registry. Ist das Spiel nur\n"
      "kopiert und nicht installiert, gib seinen Ordner an (den Ordner, in dem der\n"
      "Ordner Text liegt): Spielordner auf Vorlix ziehen, oder hier angeben.\n"
      "\n"
      "  SPIELORDNER, --install-dir SPIELORDNER\n"
      "                     Installationsordner des Spiels, statt der Registry\n"
      "  --codepage N       Codepage der Texte: 874, 1250 bis 1258 (1250 etwa für\n"
      "                     Polnisch, 1251 für Russisch); sonst die des Systems\n"
      "  -h, --help, -?, /? Diese Hilfe zeigen");
}

// `args` starts with the program's name, which the parser skips as well.
TArguments ParseArguments(const QStringList& args) {
  TArguments result;
  // "/?" as every Windows program takes it; Qt's parser knows only "-" and "--".
  if (args.size() > 1 && args.mid(1).contains(QStringLiteral("/?"))) {
    result.Help = true;
    return result;
  }
  QCommandLineParser parser;
  // Makes "-codepage" the same as "--codepage"; by default Qt would read it as a row of one-letter
  // options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
  const QCommandLineOption installDir(QStringLiteral("install-dir"), QString(), QStringLiteral("SPIELORDNER"));
  parser.addOption(help);
  parser.addOption(installDir);
  const QCommandLineOption codePage(QStringLiteral("codepage"), QString(), QStringLiteral("N"));
  parser.addOption(codePage);
  // parse() only reports failure, where process() would show its own message and end the program.
  if (!parser.parse(args)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      // Named as it was typed, with its dashes.
      const QString name = parser.unknownOptionNames().front();
      QString typed = QStringLiteral("--") + name;
      // Qt gives the name without dashes: for "-foo=1" it is "foo", and the match here shows
      // "-foo". "--foo" matches neither form and keeps its two dashes.
      for (const QString& arg : args.mid(1))
        if (arg == QLatin1Char('-') + name || arg.startsWith(QLatin1Char('-') + name + QLatin1Char('='))) {
          typed = QLatin1Char('-') + name;
          break;
        }
      result.Error = QStringLiteral("Unbekannte Option „%1“").arg(typed);
    } else if (args.back() == QStringLiteral("--codepage")) {
      result.Error = QStringLiteral("Die Codepage fehlt nach --codepage");
    } else {
      result.Error = QStringLiteral("Der Spielordner fehlt nach --install-dir");
    }
    return result;
  }
  if (parser.isSet(help)) {
    result.Help = true;
    return result;
  }
  if (parser.isSet(codePage)) {
    const std::string given = parser.value(codePage).toStdString();
    // When the option is repeated, value() gives the last one.
    result.CodePage = ParseCodePage(given);
    if (!result.CodePage) {
      result.Error = QString::fromStdString(UnknownCodePageText(given));
      return result;
    }
  }
  QStringList folders = parser.positionalArguments();
  // Both ways of naming a folder count together: "A --install-dir B" gives two folders and the
  // error below, even if A and B are the same.
  if (parser.isSet(installDir)) folders = parser.values(installDir) + folders;
  if (folders.size() > 1) {
    result.Error = QStringLiteral("Nur ein Spielordner, bitte; angegeben sind %1").arg(folders.size());
    return result;
  }
  if (!folders.isEmpty()) result.GivenDir = folders.front().toStdString();
  return result;
}

}  // namespace vorlix
