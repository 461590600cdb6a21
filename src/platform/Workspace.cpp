// The workspace interface's signals are generated here (moc), so every implementation shares them.
#include "platform/Workspace.h"
