// Installs the common library's file layer as the file services of the
// virtual memory blocks and the 3D model (vmfiles.h).
#pragma once

void InstallVMFiles();
