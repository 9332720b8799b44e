#pragma once
// The scene's built-in physics world: bodies, shapes, contacts and listeners.
// (The Box2D debug draw is in Box2DDebugDraw.h, for the games that use Box2D.)
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
