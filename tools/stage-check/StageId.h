#pragma once
// A stage as the checker addresses it: the mode and 1-based stage number that StageManager
// loads, and the name printed for it ("Mode_1/Group_1/Stage_3", "Mode_Test/Stage_2").
#include <string>

struct StageId {
    int mode = 1;
    int number = 1; // the stage number within the mode (row order of the table; test list number in mode 0)
    int group = 1;
    int file = 1;   // the file index (the row's TypeB); the test list number in mode 0
    std::string name;
    bool test() const { return mode == 0; }
};
