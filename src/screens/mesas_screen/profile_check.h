#pragma once

#include <QString>

struct ProfileAnswer;

// What is wrong with a profile as typed (the name and phone already trimmed), in Spanish for
// the user; empty when it can be saved. The limits are those of the staff table's columns.
QString profileProblem(const ProfileAnswer &profile);
