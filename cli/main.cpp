// vorlix-cli: export, import and list the texts of the game without the window.
#include "clierror.h"
#include "commands.h"
#include "errors.h"
#include "registry.h"

#include <CLI/CLI.hpp>

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace vorlix;
using namespace vorlix::cli;

namespace {

int Fail(const std::string& text, int status) {
  std::cerr << "vorlix-cli: " << text << '\n';
  return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // CSV records end in CRLF already
#endif
  CLI::App app{"vorlix-cli – Texte von Need For Speed Hot Pursuit 2 exportieren, importieren und prüfen"};
  app.set_help_flag("-h,--help", "Diese Hilfe zeigen");
  app.require_subcommand(1);
  app.fallthrough();

  std::optional<std::string> installDir;
  app.add_option("--install-dir", installDir,
                 "Installationsordner des Spiels (der Ordner mit Text/); sonst wird das Spiel gesucht")
      ->type_name("DIR");

  auto* languages = app.add_subcommand("languages", "Die Sprachcodes des Spiels auflisten");

  TExportOptions exportOpt;
  auto* exportCmd = app.add_subcommand("export", "Eine Sprache als CSV ausgeben (UTF-8, index,key,text)");
  exportCmd->add_option("CODE", exportOpt.Code, "Sprachcode, z. B. ENG")->required();
  exportCmd->add_flag("--sorted", exportOpt.Sorted, "Nach Schlüssel sortiert wie im Editor");
  exportCmd->add_option("-o,--output", exportOpt.Output, "Zieldatei statt der Standardausgabe")->type_name("FILE");

  TImportOptions importOpt;
  auto* importCmd = app.add_subcommand("import", "Texte aus einer CSV-Datei übernehmen und die Sprache speichern");
  importCmd->add_option("CODE", importOpt.Code, "Sprachcode, z. B. GER")->required();
  importCmd->add_option("FILE", importOpt.Input, "CSV-Datei mit den Spalten index und text (key optional)")
      ->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  try {
    FindGame(installDir);
    if (*languages) return CmdLanguages(std::cout);
    if (*exportCmd) return CmdExport(exportOpt, std::cout);
    if (*importCmd) return CmdImport(importOpt, std::cout);
    return 2;
  } catch (const EUsageError& e) {
    return Fail(e.what(), 2);
  } catch (const EFileError& e) {
    const std::string place = ErrorPlace(e.Facts());
    return Fail(std::string(e.what()) + (place.empty() ? "" : " (" + place + ")"), 1);
  } catch (const std::exception& e) {
    return Fail(e.what(), 1);
  }
}
