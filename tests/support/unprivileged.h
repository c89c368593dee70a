// Running part of a test as a user without root's rights: in a child
// process that has given them up, with what it returns handed back.
#pragma once

#include <functional>
#include <string>

// The user the child becomes (nobody), with no supplementary groups.
constexpr unsigned kUnprivilegedUser = 65534;

// What `body` returned in the child; "gave up no rights" when the child
// could not become kUnprivilegedUser. Run by a user who is not root, the
// child keeps that user's rights.
std::string asUnprivileged(const std::function<std::string()>& body);
