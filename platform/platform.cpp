// The simulated television: families of the platform interface live in their
// own files beside this one.
