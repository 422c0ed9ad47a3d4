// Connects the load routine's language step to the text table: its choice
// rule (reading and saving through the save store), the short codes the
// settings are saved with, and the "no name" text. Kept apart from the save
// routines so they build and test without the text table.
#pragma once

namespace md {

class Device;

// Sets SaveServices' language hooks. `device` gives the system language
// (null: the environment's).
void InstallSaveLanguageRule(Device* device);

}  // namespace md
