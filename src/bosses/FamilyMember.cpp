/*
 * Holds the constant table that tells the fixed boss kinds apart and the two functions that hand
 * it out. Both return references into static storage, so a caller may keep a row, as FamilyBoss
 * does in its member_. The projectile column points to a MonoUtils member rather than holding a
 * template name, so the name is whatever the MonoUtils object it is applied to has at that moment.
 */
#include "bosses/FamilyMember.h"

namespace {

using M = FamilyMember;
using U = MonoUtils;

// Rows must stand in BossKind order, because MemberOf indexes by the enum's value and does not
// look at the kind column. A surplus row fails to compile, but a missing one compiles and leaves a
// zeroed last row with null strings.
const std::array<FamilyMember, BOSS_KINDS> MEMBERS = {{
    // clang-format off
    // kind              name         moves                   projectile    fire right       fire left        hit          hit route              ring             reward clean-up
    {BossKind::Boss1plus, "Boss1plus", M::Moves::Mover,         &U::boss2Fire, "ban tay phai", "ban tay trai", "trung dan", M::HitRoute::HitAreas, M::Ring::None,    true,  0.5f},
    {BossKind::Boss2,     "Boss2",     M::Moves::TimedTeleport, &U::boss2Fire, "attack",       "attack",       "",          M::HitRoute::Missile,  M::Ring::None,    true,  -1},
    {BossKind::Boss4,     "Boss4",     M::Moves::BackAndForth,  &U::DanLua1,   "ban",          "ban",          "trungdan",  M::HitRoute::Contact,  M::Ring::Always,  false, 0.4f},
    {BossKind::Boss5,     "Boss5",     M::Moves::Mover,         &U::daulau,    "ban",          "ban",          "trungdan",  M::HitRoute::Contact,  M::Ring::None,    true,  0.5f},
    {BossKind::Boss6,     "Boss6",     M::Moves::BackAndForth,  &U::danIce,    "ban tay phai", "ban tay trai", "trungdan",  M::HitRoute::Contact,  M::Ring::WhenSet, true,  0.4f},
    {BossKind::Boss7,     "Boss7",     M::Moves::BackAndForth,  &U::DanLua1,   "ban",          "ban",          "trungdan",  M::HitRoute::Contact,  M::Ring::WhenSet, true,  0.4f},
    {BossKind::Boss8,     "Boss8",     M::Moves::Mover,         &U::DanLua,    "bantayphai",   "bantaytrai",   "trungdan",  M::HitRoute::Contact,  M::Ring::None,    false, 0.5f},
    {BossKind::Boss10,    "Boss10",    M::Moves::Mover,         &U::danBoss,   "ban",          "ban",          "trungdan",  M::HitRoute::Contact,  M::Ring::None,    true,  0.5f},
    // clang-format on
}};

}  // namespace

const std::array<FamilyMember, BOSS_KINDS>& FamilyMembers() {
  return MEMBERS;
}

const FamilyMember& MemberOf(BossKind kind) {
  // The index is not checked, so `kind` must be a value that has a row.
  return MEMBERS[std::size_t(kind)];
}
