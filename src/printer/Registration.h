#pragma once

#include "link/OperationResult.h"

class IFCommon;
class OperationView;

// Writes state.customization into the printer (the caller has collected the controls first). Cancelled
// when the question was answered Cancel or another operation holds the port: nothing was done. The
// result's items are those sent.
OperationResult Register(IFCommon& port, OperationView& view);
