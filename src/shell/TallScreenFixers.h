#pragma once

#include "engine/Object.h"

// Small fixers that move or scale one interface element on very tall screens (height at
// least twice the width). Each reads the screen's height / width ratio, rounded to two
// decimals, once when it starts.
class TallScreenFixer : public Behaviour {
 public:
  void Start() override;
  // The ratio read at start.
  double ratio = 0;

  // Height / width rounded to two decimals, ties to even (2160 / 1080 gives 2, 1920 / 1080
  // gives 1.78).
  static double ScreenRatio(int screenWidth, int screenHeight);

 protected:
  virtual void Fix(double r) = 0;
};

// Moves its element to a fixed local position when the screen is tall. The position is
// authored in interface units, like the layout it belongs to.
class TallScreenMover : public TallScreenFixer {
 protected:
  explicit TallScreenMover(Vec3 tallPosition) : tallPosition_(tallPosition) {}
  void Fix(double r) override;

 private:
  Vec3 tallPosition_;
};

class iPhonex : public TallScreenMover {
 public:
  iPhonex() : TallScreenMover({5, 590, 0}) {}

 protected:
  void Fix(double r) override;
};

class XFooter : public TallScreenMover {
 public:
  XFooter() : TallScreenMover({0, -630, 0}) {}

 protected:
  void Fix(double r) override;
};

class Footer : public TallScreenMover {
 public:
  Footer() : TallScreenMover({0, -575, 0}) {}
};

class logo : public TallScreenMover {
 public:
  logo() : TallScreenMover({1, 120, 0}) {}
};

class ShopUi : public TallScreenMover {
 public:
  ShopUi() : TallScreenMover({235, 1081, 0}) {}
};

class BackUi : public TallScreenMover {
 public:
  BackUi() : TallScreenMover({-225, 1081, 0}) {}
};

// Stretches the menu background: thinner and taller on tall screens, larger on 4:3 tablets.
class X_MenuBg : public TallScreenFixer {
 protected:
  void Fix(double r) override;
};

// Placeholders of the tablet layouts: they read the ratio and change nothing.
class iPad_Map : public TallScreenFixer {
 protected:
  void Fix(double) override {}
};

class iPad_Play : public TallScreenFixer {
 protected:
  void Fix(double) override {}
};
