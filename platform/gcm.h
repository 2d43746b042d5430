// Graphics composition: the process's DirectFB instance and the display layer
// that carries the on-screen display.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct _IDirectFB;
struct _IDirectFBDisplayLayer;

// Created on first use, on DirectFB's dummy system (TV_DFB_SYSTEM names
// another), so that everything also runs headless. Null when DirectFB cannot
// be started.
struct _IDirectFB* GCM_GetDirectFB(void);

// The primary layer in shared cooperative level; null without DirectFB.
struct _IDirectFBDisplayLayer* GCM_GetDisplayLayer(void);

// The DirectFB instance, filled by GCM_GetDirectFB for the shell's event buffer.
extern struct _IDirectFB* g_dfb;

#ifdef __cplusplus
}
#endif
