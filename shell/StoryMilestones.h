// Story milestones: winning certain stages makes a main story due once, and reading that story
// passes the milestone.
//
//   StoryMilestones::isNextStory(game(), stageId);  // result screen, after a won stage
//   StoryMilestones::readStory(game(), storyId);    // story scene, when a main story ends
#pragma once

#include <vector>

namespace eng {
class Game;
}

class StoryMilestones {
  public:
    struct Milestone {
        int stageId;
        int storyId;
        int tutorialAfter; // User_Tutorial written when the story is read; 0 for none
    };
    // The ten milestones in stage order.
    static const std::vector<Milestone>& milestones();

    // Makes the stage's story due (Load_StoryId, Story_Must = 1) if the milestone is not passed.
    static void isNextStory(eng::Game& game, int _stageId);
    // Passes the story's milestone (Story_Management, tutorial step, Story_Must = 0); after the
    // last one, queues short story 1012 and opens the story scene again.
    static void readStory(eng::Game& game, int _storyId);
};
