#pragma once
// Runs vorlix-cli from outside, as a user's shell or script does.

#include <string>
#include <vector>

namespace vorlix::test {

// What import says of a file without the record of the texts it started
// from (a file made by hand, or one a tool rewrote).
inline const std::string NoStartLine =
    "Die Datei nennt nicht, von welchem Text ihre Einträge ausgingen (Spalte start, Kommentar vorlix-start): "
    "jeder Text wird übernommen wie bisher.\n";

// What check says, once, of a game folder without fonts.
inline const std::string NoFontsLine =
    "vorlix-cli: Keine Schriften gefunden (.ffn-Dateien und .viv-Archive bis 4 Ordner tief): Zeichen und Breiten in "
    "Pixeln nicht geprüft.\n";

// Whether a run has a console. Without one, as from a script, a service or
// CI, output goes to pipes in UTF-8. With one of its own (Windows), as from
// a console window: a new console is in the system's OEM code page, which
// its programs read pipes in. Elsewhere the same as None.
enum class TConsole { None, Own };

// Status is -1 when the program could not be started or waited for; Err
// then begins with the Windows error that said why.
struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs `program` with `args`; `env` holds NAME=VALUE settings added to the
// environment (WINEPREFIX is always set, to an empty prefix unless given).
TRun Run(const std::string& program, const std::vector<std::string>& args,
         const std::vector<std::string>& env = {});

// `program --install-dir DIR export CODE -o FILE` and `extra` after it.
TRun RunExport(const std::string& program, const std::string& installDir, const std::string& code,
               const std::string& file, const std::vector<std::string>& extra = {});
// `program --install-dir DIR import CODE FILE` and `extra` after it.
TRun RunImport(const std::string& program, const std::string& installDir, const std::string& code,
               const std::string& file, const std::vector<std::string>& extra = {});

// `bytes` written as the file `name` into a scratch folder of its own, then
// imported as RunImport does.
TRun RunImportOf(const std::string& program, const std::string& installDir, const std::string& code,
                 const std::string& name, const std::string& bytes, const std::vector<std::string>& extra = {});

// A translator's round trip: the language exported into `file` with
// `exportExtra`, then that file imported into it again.
struct TRoundTrip {
  TRun Export, Import;
};
TRoundTrip RunExportThenImport(const std::string& program, const std::string& installDir, const std::string& code,
                               const std::string& file, const std::vector<std::string>& exportExtra = {});

// Runs `program` twice, joined by a real pipe as a shell's `a | b` joins
// them: the first run's standard output is the second's standard input.
// Out of the first run is empty: it went into the pipe.
struct TPipeline {
  TRun From, To;
};
TPipeline RunPiped(const std::string& program, const std::vector<std::string>& fromArgs,
                   const std::vector<std::string>& toArgs, TConsole console = TConsole::None);

// Runs `program` with `input` arriving through a real pipe on standard input.
TRun RunWithInput(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                  TConsole console = TConsole::None);

// Runs `program` with its standard output a real pipe, read to its end, as
// `program | more` does.
TRun RunIntoPipe(const std::string& program, const std::vector<std::string>& args, TConsole console = TConsole::None);

}  // namespace vorlix::test
