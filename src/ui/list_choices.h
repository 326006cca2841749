#pragma once
#include <string>

// What the user answers when the list holds entries not yet saved and is about to be
// replaced or left.
enum class UnsavedChoice { Save, Discard, Cancel };
struct UnsavedAnswer {
    UnsavedChoice choice = UnsavedChoice::Cancel;
    bool askAgain = true;  // false: "不再詢問" was ticked
};

// Where the list is saved, and in which encoding.
struct ListSaveChoice {
    std::string path;  // in the file system's encoding
    bool utf8 = false;  // else Big5
};
