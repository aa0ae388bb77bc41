#pragma once

class IFCommon;
class OperationView;

// Cancelled: the question was answered Cancel, or another operation holds the port; nothing was done.
enum class RegistrationResult { Cancelled, Completed, Stopped };

// Writes state.customization into the printer (the caller has collected the controls first).
RegistrationResult Register(IFCommon& port, OperationView& view);
