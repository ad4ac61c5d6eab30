/*
 * Works as two halves around one fixed table: a won stage queues its story, and finishing that
 * story records the milestone. Story_Management holds the stage id of the furthest milestone
 * passed, so both halves compare against it and do nothing for one already behind it.
 */
#include "shell/StoryMilestones.h"

#include "engine/Game.h"
#include "persistence/StoredValues.h"
#include "shell/SceneRouter.h"

const std::vector<StoryMilestones::Milestone>& StoryMilestones::milestones() {
    // Stage ids must rise down the table, since progress is a single number compared with them.
    static const std::vector<Milestone> table = {
        {10204, 104, 5}, {10404, 105, 6}, {20304, 106, 0}, {20703, 107, 0}, {30304, 108, 0},
        {30505, 109, 8}, {40205, 110, 0}, {40305, 111, 0}, {40505, 112, 0}, {40705, 113, 0},
    };
    return table;
}

void StoryMilestones::isNextStory(eng::Game& game, int _stageId) {
    int passed = StoredValues::of(game).readEnc(prefkey::Story_Management);
    for (const Milestone& m : milestones()) {
        if (m.stageId != _stageId) continue;
        // With Story_Management at 10204, winning 10404 queues story 105; once it holds 10404,
        // winning again queues nothing.
        if (passed < m.stageId) {
            StoredValues::of(game).writeEnc(prefkey::Load_StoryId, m.storyId);
            StoredValues::of(game).writeEnc(prefkey::Story_Must, 1);
        }
        return;
    }
}

void StoryMilestones::readStory(eng::Game& game, int _storyId) {
    int passed = StoredValues::of(game).readEnc(prefkey::Story_Management);
    for (const Milestone& m : milestones()) {
        if (m.storyId != _storyId) continue;
        // Rereading an old story must not lower the progress or reset the tutorial step.
        if (passed >= m.stageId) return;
        StoredValues::of(game).writeEnc(prefkey::Story_Management, m.stageId);
        if (m.tutorialAfter != 0) StoredValues::of(game).writeEnc(prefkey::User_Tutorial, m.tutorialAfter);
        StoredValues::of(game).writeEnc(prefkey::Story_Must, 0);
        // Story 1012 has no row in the table, so finishing it changes nothing here and the chain
        // ends.
        if (m.storyId == 113) {
            // The last main story leads straight into the closing short story.
            StoredValues::of(game).writeEnc(prefkey::Load_StoryId, 1012);
            SceneRouter::loadMainScene(game, SceneRouter::StoryScene);
        }
        return;
    }
}
