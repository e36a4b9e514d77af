// IControlsBorderPainter: asks a window to draw a red frame around one of its controls.
#pragma once

class QWidget;

// Implemented by the base window. A holder of this interface does not own the
// window: nothing is freed through it (hence the protected destructor).
class IControlsBorderPainter
{
public:
    // Frames a control; a null control or one already framed is ignored.
    virtual void AddControlToBorderedList(QWidget* Ctrl) = 0;
    // Removes a control's frame and redraws the frames that remain.
    virtual void RemoveControlFromBorderedList(QWidget* Ctrl) = 0;
    // Forgets every framed control; frames already drawn stay until the next repaint.
    virtual void ClearBorderedList() = 0;

protected:
    ~IControlsBorderPainter() = default;
};
