// The editor's one table. Kept apart from the table's code so that programs
// without it (vorlix-cli, the tests) do not build 4096 empty slots at every
// start.
#include "text/table.h"

namespace vorlix {

TTextTable ProgramTable;

}  // namespace vorlix
