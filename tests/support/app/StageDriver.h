#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Testing {

// How the scripted player drives a stage through the touch pad.
enum class Driving {
    Idle,        // never touches the screen
    Erratic,     // random taps, sideways and upward swipes, and a random stick in the flight
    SteerLeft,   // idle on the road, the stick held fully left through the flight
    SteerRight,  // the same, fully right
    Good,        // looks ahead along the path: takes items, boards and dash lanes, dodges
                 // obstacles and slower cars ahead, by taps
};

const char* DrivingName(Driving driving);

// A car that stood still on the road (speed under 0.5, not crushed, before its goal line) for
// longer than the driver allows.
struct Stall {
    int car = 0;  // index in the stage's car list: 0 the player
    float position = 0;
    double at = 0;  // seconds since PLAYING
};

struct StageOutcome {
    bool landed = false;
    int points = 0;
    int rank = 0;            // the player's rank at its goal line, 1 = won
    double finishTime = 0;   // seconds from PLAYING to the player's goal line
    double landingTime = 0;  // seconds from PLAYING to the landing
    float pathLength = 0;
    std::vector<bool> carsFinished;  // each car crossed its goal line, in car-list order
    float lead = 0;  // path units between the player and the leading computer car at its goal
    std::vector<Stall> stalls;
    std::vector<float> unseenHazards;  // path positions of obstacles not on the screen a second
                                       // before the player reached them
    std::vector<std::string> errors;
    int taps = 0;
};

// Races stage `stageId` from PLAYING on the real engine and physics, input through the real
// touch pad, until the player has landed and both computer cars have crossed the goal line, or
// `limit` seconds have passed. A car standing still for `stallLimit` seconds is reported once.
StageOutcome DriveStage(int stageId, std::uint32_t seed, Driving driving, double limit = 120,
                        double stallLimit = 3);

// The stage ids of the shipped stage list, in its order.
std::vector<int> ShippedStageIds();

}  // namespace Testing
