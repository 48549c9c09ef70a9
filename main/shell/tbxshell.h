// The Toolbox side of the window shell: the front window, the kinds of
// windows the registry does not know, and the regions the shell keeps.
#pragma once

// Installs the Toolbox services into the shell host (other members keep
// what was installed before).
void InstallToolboxShellHost();
// True when the registry lists the registered windows in the order of the
// Toolbox window list and every entry is in that list.
bool RegistryMatchesWindowList();
