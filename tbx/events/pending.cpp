#include "app/startup_internal.h"

// The document list of the Apple-event emulation is not built yet: no
// argument becomes a document, so start-up queues 'oapp'.
bool TbxTakeCommandLineDocuments(const std::vector<std::string>&)
{
    return false;
}

void TbxDisposeDocuments()
{
}

bool TbxDocumentListEvent(OSType*, Handle*)
{
    return false;
}
