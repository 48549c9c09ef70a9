// Services of the application shell that the common library calls; the
// menu and window services are the shell's own (shell/appservices.h).
#pragma once

#include "shell/appservices.h"
#include "shell/tbxframes.h"
