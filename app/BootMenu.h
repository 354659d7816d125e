#pragma once
// `--menu NAME`: once boot has opened the home menu, it is replaced by the menu NAME (for
// screenshots of menus the game reaches only through play); the start-up cover lifts then.
#include <string>

// False (with a message on stderr) when there is no template "UI/" + name.
bool OpenMenuAfterBoot(const std::string& name);
