// The User Notification window's lines that the items and the assembly engine append.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& AssemblyNotices();
