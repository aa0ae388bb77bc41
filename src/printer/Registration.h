#pragma once

class IFCommon;
class OperationView;

enum class RegistrationResult { Cancelled, Completed, Stopped };

// Writes state.customization into the printer (the caller has collected the controls first).
RegistrationResult Register(IFCommon& port, OperationView& view);
