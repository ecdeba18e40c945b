/* The MEX interface as the extension modules see it: the array, memory, message and
   call operations that they use, with the names and signatures of the real hosts.
   Built into our own host (libmexhost) for the C++ tests; the Octave build of the
   modules takes Octave's header instead, so module code must compile against both
   (mwSize is unsigned here and signed there). */
#ifndef CALVORIN_MEX_HOST_MEX_H
#define CALVORIN_MEX_HOST_MEX_H

#include <stddef.h>

#ifdef __cplusplus
#define MEX_EXTERN_C extern "C"
#define MEX_NORETURN [[noreturn]]
#else
#include <stdbool.h>
#define MEX_EXTERN_C
#define MEX_NORETURN _Noreturn
#endif

#define MEX_EXPORT __attribute__((visibility("default")))

typedef size_t mwSize;
typedef size_t mwIndex;

typedef struct mxArray_tag mxArray;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

typedef enum {
  mxUNKNOWN_CLASS = 0,
  mxLOGICAL_CLASS,
  mxCHAR_CLASS,
  mxDOUBLE_CLASS,
  mxSINGLE_CLASS,
  mxINT32_CLASS
} mxClassID;

/* The entry point that every module defines. */
MEX_EXTERN_C MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

MEX_EXTERN_C double* mxGetPr(const mxArray* a);
MEX_EXTERN_C double* mxGetPi(const mxArray* a);
MEX_EXTERN_C size_t mxGetM(const mxArray* a);
MEX_EXTERN_C size_t mxGetN(const mxArray* a);
MEX_EXTERN_C size_t mxGetNumberOfElements(const mxArray* a);
MEX_EXTERN_C mxClassID mxGetClassID(const mxArray* a);
MEX_EXTERN_C bool mxIsDouble(const mxArray* a);
MEX_EXTERN_C bool mxIsComplex(const mxArray* a);
MEX_EXTERN_C bool mxIsSparse(const mxArray* a);
MEX_EXTERN_C bool mxIsChar(const mxArray* a);
MEX_EXTERN_C bool mxIsEmpty(const mxArray* a);

/* Copies a character array into buf (at most buflen - 1 characters and a closing zero
   byte); returns 0, or 1 when the array is no character array or did not fit. */
MEX_EXTERN_C int mxGetString(const mxArray* a, char* buf, mwSize buflen);

MEX_EXTERN_C mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity);
MEX_EXTERN_C mxArray* mxCreateSparse(mwSize m, mwSize n, mwSize nzmax, mxComplexity complexity);
MEX_EXTERN_C mwIndex* mxGetIr(const mxArray* a);
MEX_EXTERN_C mwIndex* mxGetJc(const mxArray* a);
MEX_EXTERN_C mwSize mxGetNzmax(const mxArray* a);
MEX_EXTERN_C void mxDestroyArray(mxArray* a);

/* Scratch memory of one call: whatever is still held when the call ends, by return or
   by error, is released by the host. */
MEX_EXTERN_C void* mxMalloc(size_t n);
MEX_EXTERN_C void* mxCalloc(size_t n, size_t size);
MEX_EXTERN_C void mxFree(void* ptr);

/* Ends the call with an error; the outputs are not delivered. Octave's version returns
   by throwing, so module code must never call it inside a try block. */
MEX_EXTERN_C MEX_NORETURN void mexErrMsgTxt(const char* message);
MEX_EXTERN_C void mexWarnMsgTxt(const char* message);
MEX_EXTERN_C int mexPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
MEX_EXTERN_C int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name);

#endif
