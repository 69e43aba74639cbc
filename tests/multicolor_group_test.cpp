/*
 * Runs MultiColorGroup over short chains spelled as strings and compares the list indices it
 * returns. LetterChain answers the function's questions about a chain: which neighbour can be
 * reached and how far a run of one kind extends. The test starts from the first multicolour ball
 * in each chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/MultiColorGroup.h"

namespace {

using Type = SphereType;

// One segment written as letters, front first: 1-5 colours, m the multicolour ball, h hidden,
// p a pusher, u a stone. A '|' starts a new segment (no link to the ball ahead).
struct LetterChain {
  using Ball = int;
  static constexpr int NONE = -1;
  // Runs parallel to linked; a '|' takes up no index, so in "|m12" the m is ball 0.
  std::vector<Type> kinds;
  std::vector<bool> linked;  // to the ball ahead

  explicit LetterChain(const std::string& letters) {
    bool link = false;
    for (const char c : letters) {
      if (c == '|') {
        link = false;
        continue;
      }
      // Digits become enum values directly, '1' giving 0 and '5' giving 4, so the colours must
      // keep those values.
      kinds.push_back(c == 'm'   ? Type::MultiColor
                      : c == 'h' ? Type::Hidden
                      : c == 'p' ? Type::Pusher
                      : c == 'u' ? Type::Convat
                                 : Type(c - '1'));
      linked.push_back(link);
      link = true;
    }
  }
  // A link is stored on the rear ball of its pair, so this reads linked[k] where NewFollower reads
  // linked[k + 1].
  int NewLeader(int k) const {
    return k > 0 && linked[k] && ReachedAhead(kinds[k - 1]) ? k - 1 : NONE;
  }
  int NewFollower(int k) const {
    return k + 1 < int(kinds.size()) && linked[k + 1] && ReachedBehind(kinds[k + 1]) ? k + 1 : NONE;
  }
  // Widens from k both ways over linked balls of k's own kind, so k is always included: in
  // "11m222", Run(3) gives 3, 4, 5.
  std::vector<int> Run(int k) const {
    int front = k, back = k;
    while (front > 0 && linked[front] && kinds[front - 1] == kinds[k]) {
      --front;
    }
    while (back + 1 < int(kinds.size()) && linked[back + 1] && kinds[back + 1] == kinds[k]) {
      ++back;
    }
    std::vector<int> run;
    for (int i = front; i <= back; ++i) {
      run.push_back(i);
    }
    return run;
  }
};

struct GroupCase {
  const char* name;
  const char* chain;
  std::vector<int> group;  // list indices, front first
};

TEST(MultiColorGroup, TakesTheLongestGroupItsNeighboursOffer) {
  const std::vector<GroupCase> cases{
      {"joins the runs on both sides, whatever their colours", "11m222", {0, 1, 2, 3, 4, 5}},
      {"between two single balls still makes three", "1m2", {0, 1, 2}},
      {"at a segment's front takes the run behind", "|m222", {0, 1, 2, 3}},
      {"at a segment's front takes the next two when the run is shorter", "|m12", {0, 1, 2}},
      {"at a segment's back takes the two ahead, front first", "21m", {0, 1, 2}},
      {"at a segment's back keeps a longer run ahead", "111m", {0, 1, 2, 3}},
      {"a hidden ball ahead is not reached", "1hm22", {2, 3, 4}},
      {"a pusher behind is not reached", "22mp", {0, 1, 2}},
      {"the second ball behind is not taken when it is a pusher", "|m1p", {0, 1}},
      {"alone it forms nothing", "1|m|2", {}},
  };
  for (const GroupCase& c : cases) {
    const LetterChain chain(c.chain);
    int ball = 0;
    // The search has no end check, so every case needs an m.
    while (chain.kinds[ball] != Type::MultiColor) {
      ++ball;
    }
    EXPECT_EQ(MultiColorGroup(chain, ball), c.group) << c.name;
  }
}

}  // namespace
