// What makes a file the one it is besides its bytes: its owner and group, its
// mode (set-user-ID and set-group-ID included) and its extended attributes
// (access control lists, file capabilities, the user's own attributes).
//
// A record write builds the new contents in a new file and renames it over
// the old one; the new file takes the old one's identity first, so that a
// start never makes the program file someone else's nor lets anyone else
// write it or run it with other rights.
#pragma once

namespace kelpo {

// Gives to_fd the owner, group, mode and every extended attribute of
// from_fd, and takes from it every attribute from_fd lacks (an access
// control list it got from its folder's default). False when any of them
// could not be carried over exactly (a user who neither owns the file nor is
// root, an attribute the file system refuses): to_fd must then not take
// from_fd's place.
bool CarryIdentity(int from_fd, int to_fd);

}  // namespace kelpo
