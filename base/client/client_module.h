#pragma once

// What the client's binding needs of the platform: the default way of
// showing the binding failure text.
namespace vnclient {
void ShowBindFailure(const char* text);
}
