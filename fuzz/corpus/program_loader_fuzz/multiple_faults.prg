# faults in every structural check
}
init {
if(a=b)
x=getrandom(1)
endif
}
foo {
stop
}

foo {
energy=5
{
next+1
}
energy {
z = 1
init{x{y{
ahead(1,2)
