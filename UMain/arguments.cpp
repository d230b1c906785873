/*
 * Turns the command line into a TArguments holding a help request, a German error text or at most
 * one game folder. Help given as "/?" is settled before Qt's parser runs, the other spellings
 * after it has accepted the line. With no argument the result stays empty, which leaves the search
 * to the registry.
 */
#include "UMain/arguments.h"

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
      "  -h, --help, -?, /? Diese Hilfe zeigen");
}

TArguments ParseArguments(const QStringList& args) {
  TArguments result;
  // "/?" as every Windows program takes it; Qt's parser knows only "-" and "--".
  if (args.size() > 1 && args.mid(1).contains(QStringLiteral("/?"))) {
    result.Help = true;
    return result;
  }
  QCommandLineParser parser;
  // Without this mode "-help" would be read as the single letters h, e, l and p.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
  const QCommandLineOption installDir(QStringLiteral("install-dir"), QString(), QStringLiteral("SPIELORDNER"));
  parser.addOption(help);
  parser.addOption(installDir);
  if (!parser.parse(args)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      // Named as it was typed, with its dashes.
      const QString name = parser.unknownOptionNames().front();
      // The parser returns names without dashes, so the arguments are searched for the single-dash
      // form: "-foo=3" gives the name "foo" and is reported as "-foo", while "--foo" matches
      // nothing and keeps both dashes.
      QString typed = QStringLiteral("--") + name;
      for (const QString& arg : args.mid(1))
        if (arg == QLatin1Char('-') + name || arg.startsWith(QLatin1Char('-') + name + QLatin1Char('='))) {
          typed = QLatin1Char('-') + name;
          break;
        }
      result.Error = QStringLiteral("Unbekannte Option „%1“").arg(typed);
    } else {
      // The one option with a value is the only one whose value can be missing.
      result.Error = QStringLiteral("Der Spielordner fehlt nach --install-dir");
    }
    return result;
  }
  if (parser.isSet(help)) {
    result.Help = true;
    return result;
  }
  QStringList folders = parser.positionalArguments();
  // Both ways of naming a folder are counted together, so "A --install-dir B" gives two folders
  // and an error, even if A and B are the same.
  if (parser.isSet(installDir)) folders = parser.values(installDir) + folders;
  if (folders.size() > 1) {
    result.Error = QStringLiteral("Nur ein Spielordner, bitte; angegeben sind %1").arg(folders.size());
    return result;
  }
  if (!folders.isEmpty()) result.GivenDir = folders.front().toStdString();
  return result;
}

}  // namespace vorlix
