#pragma once
// Asset files a test writes, in a folder of its own that is the resource root while the test
// runs. The folder is named after the process and the test, so test programs running side by
// side never share one; the asset cache is emptied on the way in and on the way out, so no
// test sees another's files, and the old root comes back at the end.
//
//   std::optional<AssetFolder> assets;                 // in the fixture
//   assets.emplace("fistline-prefab");                 // SetUp
//   assets->Write("Prefab/A.json", R"({"name": "A"})");
//   assets.reset();                                    // TearDown, after the scene is cleared
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

class AssetFolder {
public:
    explicit AssetFolder(const std::string& prefix) : oldRoot_(Resources::Root()) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        dir_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Resources::SetRoot(dir_.string());
        Resources::UnloadUnusedAssets();
    }
    ~AssetFolder() {
        Resources::UnloadUnusedAssets();
        Resources::SetRoot(oldRoot_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Writes `rel` (a path under the folder) with exactly these bytes, making its folders.
    void Write(const std::string& rel, const std::string& text) const {
        const std::filesystem::path p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::string oldRoot_;
};
