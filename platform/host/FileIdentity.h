#pragma once
// What makes a file the same file to its user beyond its bytes: owner, group, mode, and the
// extended attributes, among them the access control list.
namespace host {

// Gives the open file `copy` the identity of the open file `file`, and checks the result: true
// only when the copy now has exactly the same owner, group, mode and extended attributes.
// Whatever cannot be carried (another owner for a user who is not root, an attribute this user
// may not set) makes the result false.
bool CarryFileIdentity(int file, int copy);

} // namespace host
