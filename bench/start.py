# The smallest program: start-up and shut-down cost only.
