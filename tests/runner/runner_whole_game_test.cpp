// The whole game end to end: scripts/review/whole_game.txt played by the program from
// a fresh store (its shot lines left out, so nothing needs drawing). Every scene comes
// in the order the progress chain opens the activities, each "openLevelNo" step is
// taken inside the activity that earns it, the store file holds every activity open
// and "LevelDone_1" at the end, and no error line is written.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kScript = fs::path(TW_SOURCE_DIR) / "scripts/review/whole_game.txt";

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tw_whole_game_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The script without its shots, in a file of the test's own.
    fs::path scriptWithoutShots() const {
        std::string text, out;
        EXPECT_TRUE(kite::readFile(kScript.string(), text)) << kScript;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("shot ")) out += line + "\n";
        const fs::path path = dir_ / "whole_game.txt";
        std::ofstream(path) << out;
        return path;
    }

    // Runs the program headless; its exit status.
    int run(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {TW_PROGRAM, "--headless"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, TW_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    std::vector<json> trace(const fs::path& path) const {
        std::vector<json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }

    fs::path dir_;
};

TEST_F(WholeGame, FromAFreshStoreEveryActivityOpensInTheOrderOfTheProgressChain) {
    const fs::path store = dir_ / "settings.json", tracePath = dir_ / "trace.jsonl";
    ASSERT_EQ(run({"--store", store.string(), "--script", scriptWithoutShots().string(), "--trace",
                   tracePath.string()}),
              0);
    const std::vector<json> events = trace(tracePath);

    std::vector<std::string> scenes;
    // Each "openLevelNo" write with the scene it was made in; a write made while a
    // scene is built (the paint activity's) belongs to that scene, which starts
    // running in the same frame.
    std::vector<std::pair<int, std::string>> steps;
    double lastStepTime = -1;
    std::vector<std::string> errors;
    std::string running;
    bool levelDone = false, flushedAfterLevelDone = false;
    for (const json& e : events) {
        const std::string kind = e["kind"];
        if (kind == "scene") {
            running = e["name"];
            scenes.push_back(std::string(e["op"]) + " " + running);
            if (!steps.empty() && e["t"].get<double>() == lastStepTime) steps.back().second = running;
        } else if (kind == "store" && e["op"] == "set" && e["key"] == "openLevelNo") {
            steps.emplace_back(e["value"].get<int>(), running);
            lastStepTime = e["t"].get<double>();
        } else if (kind == "store" && e["op"] == "set" && e["key"] == "LevelDone_1") {
            levelDone = e["value"].get<bool>();
            flushedAfterLevelDone = false;
        } else if (kind == "store" && e["op"] == "flush") {
            flushedAfterLevelDone = levelDone;
        } else if (kind == "error") {
            errors.push_back(e["text"]);
        }
    }
    const std::vector<std::string> expectedScenes = {
        "run SplashScreen",       "replace Main_Screen",  "replace Level_Screen",
        "replace BathView",       "replace Level_Screen", "replace CareView_Tindlewick",
        "replace Level_Screen",   "replace DressupView",  "replace Level_Screen",
        "replace FoodView",       "replace Level_Screen", "replace GardenView",
        "push PaintView",         "pop GardenView",       "replace Level_Screen",
        "replace PaintView",      "replace Level_Screen", "replace SleepingView",
        "replace Level_Screen",   "replace ToyView",      "push PaintView",
        "pop ToyView",            "replace Level_Screen",
    };
    EXPECT_EQ(scenes, expectedScenes);
    // The first start sets 1 (at launch, with the splash); each activity then moves it
    // on from its own number.
    const std::vector<std::pair<int, std::string>> expectedSteps = {
        {1, "SplashScreen"},           {2, "BathView"},   {3, "CareView_Tindlewick"}, {4, "DressupView"},
        {5, "FoodView"},   {6, "GardenView"}, {7, "PaintView"},           {8, "SleepingView"},
        {10, "ToyView"},
    };
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_TRUE(levelDone);
    EXPECT_TRUE(flushedAfterLevelDone) << "LevelDone_1 is written to the disk at once";
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.at(0);

    std::string text;
    ASSERT_TRUE(kite::readFile(store.string(), text));
    const json stored = json::parse(text);
    EXPECT_EQ(stored.value("openLevelNo", 0), 10);
    EXPECT_EQ(stored.value("LevelDone_1", false), true);
}

}  // namespace
